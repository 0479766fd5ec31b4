// What a canvas asks of whoever reads its memory after a write has returned:
// the screen, when it copies from the memory later than the program hands it over.
#pragma once

class SurfaceReader {
  public:
    // Returns once every copy from the memory handed over so far has been read,
    // so that the memory may be written again.
    virtual void WaitUntilRead() {}

  protected:
    ~SurfaceReader() = default;
};
