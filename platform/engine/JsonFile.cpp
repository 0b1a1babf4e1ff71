/*
 * Turns bytes into a nlohmann document along one path: ReadRegularFile loads them, Parse runs the
 * checks and feeds sax_parse, and Builder assembles the result from its events. The public read
 * and parse functions only choose between plain and ordered json. A parser failure is left in
 * Builder's error and errorAt, from which Parse makes the exception, with Where turning the offset
 * into a position. Reason passes the parser's wording through Printable first.
 */
#include "JsonFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace fw {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Line and column (both from 1) of a byte offset, for messages.
std::string Where(std::string_view text, std::size_t offset) {
    // An offset past the end is reported as the position just after the last byte.
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's text without its "[json.exception.parse_error.101] parse error at ...: " lead.
std::string Reason(const std::exception &e) {
    std::string s = e.what();
    // rfind from position 0 is a prefix test, so a "] " further on in some other message is not
    // cut at.
    if (auto p = s.find("] "); s.rfind("[json.exception.", 0) == 0 && p != std::string::npos)
        s.erase(0, p + 2);
    if (s.rfind("parse error", 0) == 0)
        if (auto p = s.find(": "); p != std::string::npos)
            s.erase(0, p + 2);
    // The message can quote bytes of the file itself, hence the escaping.
    return Printable(s);
}

// Counts brackets outside strings (and comments), so a deep file is refused before the parser
// or anything recursive over the result sees it.
std::optional<std::size_t> TooDeepAt(std::string_view text, int maxDepth, bool comments) {
    // Kinds of bracket are not matched here; the parser stops at the first wrong one. With
    // maxDepth 2, "[[[" reaches depth 3 at the third bracket and returns offset 2.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // A backslash skips the byte after it, so \" does not end the string. The loop stops
            // on the closing quote and the outer ++i steps past it.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            auto end = text.find("*/", i + 2);
            // end + 1 is the closing slash, which the outer ++i then passes; an unclosed comment
            // ends the scan.
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Builds the document from parser events. Unlike basic_json's own parser for ordered_json,
// which looks every key up in a list, each object keeps a hash index of its keys while it is
// built, so a file of many keys parses in linear time. A repeated key keeps its first place and
// its last value, as nlohmann does.
template <class J> class Builder {
public:
    explicit Builder(J &root) : root_(root) {}

    bool null() { return Put(J(nullptr)); }
    bool boolean(bool v) { return Put(J(v)); }
    bool number_integer(typename J::number_integer_t v) { return Put(J(v)); }
    bool number_unsigned(typename J::number_unsigned_t v) { return Put(J(v)); }
    bool number_float(typename J::number_float_t v, const typename J::string_t &) {
        return Put(J(v));
    }
    bool string(typename J::string_t &v) { return Put(J(std::move(v))); }
    bool binary(typename J::binary_t &v) { return Put(J::binary(std::move(v))); }
    bool start_object(std::size_t) {
        // Put runs before the push, while frames_.back() is still the parent, so the new object
        // lands in its parent.
        frames_.push_back({Put(J::object()), {}, nullptr});
        return true;
    }
    bool key(typename J::string_t &k) {
        Frame &f = frames_.back();
        auto &obj = f.node->template get_ref<typename J::object_t &>();
        if constexpr (std::is_same_v<J, nlohmann::ordered_json>) {
            // The index stores positions, not pointers, because the ordered object is a vector
            // that may move its elements as it grows. For keys a, b, a the third lookup finds 0
            // and the slot points at the first entry again. try_emplace copies the key, so k can
            // still be moved below.
            auto [it, fresh] = f.index.try_emplace(k, 0);
            if (fresh) {
                it->second = obj.size();
                obj.emplace_back(std::move(k), J());
            }
            f.slot = &(obj.begin() + it->second)->second;
        } else {
            f.slot = &obj[std::move(k)];
        }
        *f.slot = J();
        return true;
    }
    bool end_object() {
        frames_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        frames_.push_back({Put(J::array()), {}, nullptr});
        return true;
    }
    bool end_array() {
        frames_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string &token,
                     const nlohmann::detail::exception &e) {
        // `position` is just past the fault; a number too large is shown from its start.
        const bool number = e.id == 406 && position >= token.size();
        // For "[1e999]" the position is 6 and the token has 5 bytes, giving offset 1, where the
        // number starts.
        errorAt = number ? position - token.size() : position > 0 ? position - 1 : 0;
        error = Reason(e);
        // False makes sax_parse stop and return false, which Parse turns into a throw.
        return false;
    }

    std::size_t errorAt = 0;
    std::string error;

private:
    struct Frame {
        // Points into the parent's storage. It stays valid because a parent gains no element or
        // key until the child's frame is popped.
        J *node;
        std::unordered_map<std::string, std::size_t> index; // objects only
        J *slot; // where the value after the last key goes
    };

    // Places a value and returns where it now lives.
    J *Put(J value) {
        J *at = nullptr;
        if (frames_.empty()) {
            at = &root_;
        } else if (Frame &f = frames_.back(); f.node->is_array()) {
            auto &arr = f.node->template get_ref<typename J::array_t &>();
            arr.push_back(std::move(value));
            // Good only until the next push_back into this array, which comes after any nested
            // value here has ended.
            return &arr.back();
        } else {
            at = f.slot;
        }
        *at = std::move(value);
        return at;
    }

    J &root_;
    std::vector<Frame> frames_;
};

template <class J> J Parse(std::string_view text, std::string_view what, const JsonLimits &limits) {
    // Removed before the size check and before any offset is taken, so the mark counts in neither.
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    if (text.size() > limits.maxBytes)
        throw JsonFileError(std::string(what) + " is larger than " +
                            std::to_string(limits.maxBytes) + " bytes");
    if (auto at = TooDeepAt(text, limits.maxDepth, limits.allowComments))
        throw JsonFileError(std::string(what) + " nests deeper than " +
                            std::to_string(limits.maxDepth) + " levels (" + Where(text, *at) + ")");
    J root;
    Builder<J> builder(root);
    bool ok = false;
    try {
        // The true asks for strict parsing: anything but whitespace, or allowed comments, after
        // the first value is an error.
        ok = J::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true,
                          limits.allowComments);
    } catch (const nlohmann::json::exception &e) {
        builder.error = Reason(e);
    }
    if (!ok)
        throw JsonFileError(std::string(what) + " is not valid JSON (" +
                            Where(text, builder.errorAt) + ": " + builder.error + ")");
    return root;
}

} // namespace

std::string ReadRegularFile(const std::filesystem::path &path, std::string_view what,
                            std::size_t maxBytes) {
    auto fail = [&](const std::string &why) {
        throw JsonFileError(std::string(what) + " cannot be read: " + why);
    };
    // Non-blocking open: a FIFO must not stall the start waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(std::strerror(errno));
    // Closes the descriptor on every way out, including the throws from fail.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the checks hold for the very file
    // being read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        fail("it is a folder, not a file");
    if (!S_ISREG(st.st_mode))
        fail("it is not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        throw JsonFileError(std::string(what) + " is larger than " + std::to_string(maxBytes) +
                            " bytes");
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came, so it is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(std::strerror(errno));
        if (n == 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes) // it grew while we read
            throw JsonFileError(std::string(what) + " is larger than " + std::to_string(maxBytes) +
                                " bytes");
    }
    // An empty file gives an empty string here; it is the parser that rejects it as JSON.
    return bytes;
}

nlohmann::json ParseJsonText(std::string_view text, std::string_view what,
                             const JsonLimits &limits) {
    return Parse<nlohmann::json>(text, what, limits);
}

nlohmann::ordered_json ParseOrderedJsonText(std::string_view text, std::string_view what,
                                            const JsonLimits &limits) {
    return Parse<nlohmann::ordered_json>(text, what, limits);
}

nlohmann::json ReadJsonFile(const std::filesystem::path &path, std::string_view what,
                            const JsonLimits &limits) {
    // The temporary string lives until ParseJsonText returns, so the view into it holds throughout
    // the parse.
    return ParseJsonText(ReadRegularFile(path, what, limits.maxBytes), what, limits);
}

nlohmann::ordered_json ReadOrderedJsonFile(const std::filesystem::path &path, std::string_view what,
                                           const JsonLimits &limits) {
    return ParseOrderedJsonText(ReadRegularFile(path, what, limits.maxBytes), what, limits);
}

std::string Printable(std::string_view text) {
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char c) {
        out += "\\x";
        // Byte 0x1B gives 1 and 11, written as \x1B.
        out += hex[c >> 4];
        out += hex[c & 15];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // Newline and tab are escaped too, so the result stays on one line.
            if (c < 0x20 || c == 0x7f)
                escape(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A well-formed UTF-8 sequence (no overlongs, no surrogates) is kept as it is.
        const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // The length test keeps the loop below from reading past the end when a sequence is cut
        // short.
        bool ok = len > 0 && len <= 4 && c <= 0xF4 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (ok && len >= 3) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            // The second byte settles the rest: too low after E0 or F0 is overlong, A0 and up
            // after ED is a surrogate, 90 and up after F4 lies beyond U+10FFFF.
            ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0) &&
                 !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
        }
        if (ok) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            escape(c);
            // Only one byte is consumed, so the next is judged afresh: C3 41 becomes \xC3 followed
            // by A.
            ++i;
        }
    }
    return out;
}

} // namespace fw
