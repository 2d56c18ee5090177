#pragma once

#include <stdexcept>

// A stored file that does not match its format. The message is one of the fixed
// texts "Wrong file format", "Error in settings file" or "unsupported version".
struct FileFormatError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
