/*
 * Keeps each component in its owner's list until either is destroyed, the owner deleting what is
 * left.
 */
#include "Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->owned_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents() {
    while (!owned_.empty()) {
        TComponent* last = owned_.back();
        owned_.pop_back();
        // Already off the list, so its destructor need not search there.
        last->owner_ = nullptr;
        delete last;
    }
}
