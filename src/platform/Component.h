// The base of every object the program builds its windows from: a component
// belongs to an owner, which destroys it with itself.
#pragma once

#include <cstdint>
#include <vector>

class TObject {
  public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }

  protected:
    // Destroys the owned components now, newest first. A class whose members the
    // components depend on calls this first thing in its destructor.
    void DestroyComponents();

  private:
    TComponent* owner_;
    std::vector<TComponent*> owned_;
};

// Modifier keys and mouse buttons held during an input event.
using TShiftState = uint32_t;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
