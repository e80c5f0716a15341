// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A small harness for the plain tests of rolla_rules. They use nothing but the standard library,
// so that they build wherever the rules build: with Qt's platforms, and cross-compiled for Windows
// (scripts/check-windows), where they run under Wine. A program is a list of named cases; a failed
// check reports where and what, and the case goes on.

#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>
#include <string_view>
#include <type_traits>

namespace rolla::plain {

struct Case {
    const char *name;
    void (*run)();
};

inline int &failedChecks()
{
    static int count = 0;
    return count;
}

inline void failed(const char *file, int line, const std::string &what)
{
    ++failedChecks();
    std::printf("  %s:%d: %s\n", file, line, what.c_str());
}

// Texts in the messages: bytes as \xNN escapes beyond ASCII, UTF-16 as \uNNNN.
inline std::string shown(std::string_view bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char escape[8];
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        }
    }
    return out + "\"";
}

inline std::string shown(std::u16string_view text)
{
    std::string out = "u\"";
    for (const char16_t c : text) {
        char escape[8];
        if (c >= 0x20 && c < 0x7F && c != u'\\') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out + "\"";
}

inline std::string shown(const std::string &bytes) { return shown(std::string_view(bytes)); }
inline std::string shown(const std::u16string &text) { return shown(std::u16string_view(text)); }
inline std::string shown(const char *bytes) { return shown(std::string_view(bytes)); }
inline std::string shown(bool value) { return value ? "true" : "false"; }
inline std::string shown(const std::vector<std::string> &lines)
{
    std::string out = "{";
    for (const std::string &line : lines)
        out += (out.size() > 1 ? ", " : "") + shown(line);
    return out + "}";
}

template <typename T>
std::string shown(const T &value)
{
    if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(value));
    } else {
        std::ostringstream out;
        out << +value;
        return out.str();
    }
}

template <typename A, typename B>
void checkEqual(const A &actual, const B &expected, const char *what, const char *file, int line,
                const std::string &row)
{
    if (actual == expected)
        return;
    failed(file, line,
           std::string(what) + (row.empty() ? "" : " [" + row + "]") + ": " + shown(actual) + " != " + shown(expected));
}

// Runs every case and prints one line each; the exit code is 1 when a check failed.
inline int runCases(const char *program, std::initializer_list<Case> cases)
{
    int failedCases = 0;
    for (const Case &c : cases) {
        const int before = failedChecks();
        c.run();
        const bool ok = failedChecks() == before;
        failedCases += ok ? 0 : 1;
        std::printf("%s %s: %s\n", ok ? "PASS" : "FAIL", program, c.name);
    }
    std::printf("%s: %zu cases, %d failed\n", program, cases.size(), failedCases);
    return failedCases == 0 ? 0 : 1;
}

} // namespace rolla::plain

#define CHECK(condition) ((condition) ? void() : ::rolla::plain::failed(__FILE__, __LINE__, #condition))
#define CHECK_EQ(actual, expected)                                                                                     \
    ::rolla::plain::checkEqual((actual), (expected), #actual, __FILE__, __LINE__, std::string())
// The same, naming the table row that failed.
#define CHECK_ROW(row, actual, expected)                                                                               \
    ::rolla::plain::checkEqual((actual), (expected), #actual, __FILE__, __LINE__, (row))
