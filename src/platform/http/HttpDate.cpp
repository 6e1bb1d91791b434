/*
 * Turns the fixed HTTP date text into UTC ticks. ParseTicks drives a Reader through the fields in
 * written order, checks the numbers as a real date and time, compares the day name, and converts
 * via the days since 1970. Every mismatch ends in Reader::Fail, which throws with the whole input
 * quoted.
 */
#include "platform/http/HttpDate.h"

#include <array>
#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/time/UtcClock.h"

namespace platform {
namespace {

// Sunday comes first because the index is compared with weekday::c_encoding, where Sunday is 0.
constexpr std::array<std::string_view, 7> DAY_NAMES = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> MONTH_NAMES = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Walks the text left to right; every read either matches or throws.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // pos_ never passes the end of the text, so substr does not throw; a remainder that is too
    // short simply compares unequal.
    void Literal(std::string_view expected) {
        if (text_.substr(pos_, expected.size()) != expected) {
            Fail();
        }
        pos_ += expected.size();
    }

    // Reads exactly count digits, with no sign or blank allowed. "1994" builds up as 1, 19, 199,
    // 1994; callers ask for at most four digits, so int cannot overflow.
    int Digits(size_t count) {
        int value = 0;
        for (size_t i = 0; i < count; ++i) {
            if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') {
                Fail();
            }
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        return value;
    }

    // Returns the zero-based position of the matching name, which is why the caller adds 1 for the
    // month. Fail does not return, so no value is needed after it.
    template <size_t N>
    size_t Name(const std::array<std::string_view, N>& names) {
        for (size_t i = 0; i < N; ++i) {
            if (text_.substr(pos_, names[i].size()) == names[i]) {
                pos_ += names[i].size();
                return i;
            }
        }
        Fail();
    }

    // Rejects trailing text after an otherwise good date.
    void End() {
        if (pos_ != text_.size()) {
            Fail();
        }
    }

    [[noreturn]] void Fail() const {
        throw std::invalid_argument(
            "not a date of the form \"ddd, dd MMM yyyy HH:mm:ss 'GMT'\": \"" + std::string(text_) +
            "\"");
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

int64_t HttpDate::ParseTicks(std::string_view text) {
    namespace chr = std::chrono;
    Reader in(text);
    size_t dayName = in.Name(DAY_NAMES);
    in.Literal(", ");
    int day = in.Digits(2);
    in.Literal(" ");
    size_t month = in.Name(MONTH_NAMES);
    in.Literal(" ");
    int year = in.Digits(4);
    in.Literal(" ");
    int hour = in.Digits(2);
    in.Literal(":");
    int minute = in.Digits(2);
    in.Literal(":");
    int second = in.Digits(2);
    in.Literal(" GMT");
    in.End();

    chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month + 1)},
                             chr::day{static_cast<unsigned>(day)}};
    // Year 0 would lie before the first tick.
    if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) {
        in.Fail();
    }
    // Converted only after date.ok(), so that a date such as 31 Feb is refused instead of turning
    // into some other day.
    chr::sys_days days{date};
    if (chr::weekday{days}.c_encoding() != dayName) {
        in.Fail();
    }
    // For Sun, 06 Nov 1994 08:49:37 this is 9075 days * 86400 + 31777 = 784111777. Dates before
    // 1970 give a negative count, which the epoch offset below brings back into tick range.
    int64_t unixSeconds = static_cast<int64_t>(days.time_since_epoch().count()) * 86400 +
                          hour * 3600 + minute * 60 + second;
    return UtcClock::UNIX_EPOCH_TICKS + unixSeconds * UtcClock::TICKS_PER_SECOND;
}

}  // namespace platform
