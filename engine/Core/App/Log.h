#pragma once
// The one logging entry of the engine and the game. A log call is a printf-style wide format plus
// arguments; it goes to every output of base::MainLog (log.html and standard error).
//
//   CV_LOG(L"Layers count: %d\n", count);           // plain block
//   CV_LOG_ERROR(L"cannot open '%s'\n", path);      // error block
//
//   CV_LOG_DEBUG(L"link loaded!\n");                // plain block, log.html only
//
// Arguments may be wide or narrow strings (std::wstring, std::string, const wchar_t*, const char*),
// integers, floating-point numbers and further base::LogBlock decorations. A conversion left without
// an argument produces nothing; the rest of the format is copied verbatim.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace base {

/// A block decoration: HTML outputs wrap the record in prefix ... suffix; text outputs ignore it.
/// A record carrying a block marked fileOnly (a detail only a developer reads) goes to the HTML
/// outputs alone and never reaches the console.
struct LogBlock
{
    std::wstring prefix;
    std::wstring suffix;
    bool fileOnly = false;
};

LogBlock plainBlock();
LogBlock errorBlock();
/// The plain block, kept out of the text outputs.
LogBlock debugBlock();

/// Where a log call was made. None of this reaches an output; it travels with the record.
struct LogSource
{
    const char* file;     // __FILE__; shortened to the form "Core/App/Log" when the record is made
    const char* date;     // build date and time of the calling file
    const char* function; // full signature of the calling function
    int line;
};

using LogArg = std::variant<std::wstring, std::string, std::int64_t, std::uint64_t, double, LogBlock>;

namespace detail {

template <class T> LogArg toLogArg(T&& value)
{
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, LogBlock>)
        return LogArg(std::forward<T>(value));
    else if constexpr (std::is_same_v<V, std::wstring> || std::is_same_v<V, std::wstring_view>)
        return LogArg(std::wstring(value));
    else if constexpr (std::is_convertible_v<T, const wchar_t*>)
        return LogArg(std::wstring(value ? static_cast<const wchar_t*>(value) : L"(null)"));
    else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>)
        return LogArg(std::string(value));
    else if constexpr (std::is_convertible_v<T, const char*>)
        return LogArg(std::string(value ? static_cast<const char*>(value) : "(null)"));
    else if constexpr (std::is_same_v<V, bool>)
        return LogArg(static_cast<std::int64_t>(value ? 1 : 0));
    else if constexpr (std::is_enum_v<V>)
        return LogArg(static_cast<std::int64_t>(value));
    else if constexpr (std::is_floating_point_v<V>)
        return LogArg(static_cast<double>(value));
    else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>)
        return LogArg(static_cast<std::int64_t>(value));
    else if constexpr (std::is_integral_v<V>)
        return LogArg(static_cast<std::uint64_t>(value));
    else if constexpr (std::is_pointer_v<V>)
        return LogArg(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value)));
    else
        static_assert(!sizeof(V), "unsupported log argument type");
}

} // namespace detail

/// Formats and writes one record to every output of the main log.
void logWrite(const wchar_t* format, const LogSource& source, std::initializer_list<LogArg> args);
/// Writes an already formatted text (multi-line compiler output and the like).
void logWriteText(const std::wstring& text, const LogSource& source, const LogBlock& block);

template <class... A> void logCall(const wchar_t* format, const LogSource& source, A&&... args)
{
    logWrite(format, source, {detail::toLogArg(std::forward<A>(args))...});
}

} // namespace base

#define CV_LOG_SOURCE_HERE ::base::LogSource{__FILE__, __DATE__ " " __TIME__, __PRETTY_FUNCTION__, __LINE__}
#define CV_LOG(format, ...) ::base::logCall(format, CV_LOG_SOURCE_HERE, ::base::plainBlock() __VA_OPT__(, ) __VA_ARGS__)
/// A developer's detail (every link or wave read, and the like): written to log.html only.
#define CV_LOG_DEBUG(format, ...)                                                                            \
    ::base::logCall(format, CV_LOG_SOURCE_HERE, ::base::debugBlock() __VA_OPT__(, ) __VA_ARGS__)
#define CV_LOG_ERROR(format, ...)                                                                            \
    ::base::logCall(format, CV_LOG_SOURCE_HERE, ::base::errorBlock() __VA_OPT__(, ) __VA_ARGS__)
