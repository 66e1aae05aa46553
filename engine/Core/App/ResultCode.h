#pragma once
// Result of every fallible engine and game operation. Callers pass the first non-zero code up
// unchanged. The enum is [[nodiscard]], so an ignored result is a compiler warning.

#include <cstdint>

enum [[nodiscard]] CVResultEnum : std::int32_t
{
    CV_OK = 0,
    CV_FAIL = 1,
};

/// Returns the code from the enclosing function when it is not success.
#define CV_RETURN_IF_FAILED(expr)                                                                            \
    do                                                                                                       \
    {                                                                                                        \
        const CVResultEnum cvResult_ = (expr);                                                               \
        if (cvResult_ != CV_OK)                                                                              \
            return cvResult_;                                                                                \
    } while (false)
