#pragma once

#include <stdexcept>
#include <string>

// Text that is no decimal 32-bit integer: "'%s' is not a valid integer value".
class ConvertError : public std::runtime_error {
  public:
    explicit ConvertError(const std::string& text)
        : std::runtime_error("'" + text + "' is not a valid integer value") {}
};
