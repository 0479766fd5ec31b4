// The base class of the exceptions the program reports to the user.
#pragma once

#include <stdexcept>

class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
