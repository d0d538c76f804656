#pragma once

#include <QString>

#include <array>

namespace murvo::scheduler {

struct IntervalRow {
    const char* text;
    int seconds;
};

// The interval choice, in the order the combo box shows it.
inline constexpr std::array<IntervalRow, 23> kIntervals{{
    {"不变换", 0},     {"1 秒", 1},       {"2 秒", 2},       {"3 秒", 3},       {"5 秒", 5},
    {"10 秒", 10},     {"20 秒", 20},     {"30 秒", 30},     {"45 秒", 45},     {"1 分钟", 60},
    {"2 分钟", 120},   {"3 分钟", 180},   {"5 分钟", 300},   {"10 分钟", 600},  {"20 分钟", 1200},
    {"30 分钟", 1800}, {"45 分钟", 2700}, {"1 小时", 3600},  {"2 小时", 7200},  {"5 小时", 18000},
    {"8小时", 28800},  {"12 小时", 43200}, {"24 小时", 86400},
}};

// Where an interval that is not in the table is shown: "10 秒".
inline constexpr int kFallbackPosition = 5;
inline constexpr int kFallbackSeconds = 10;

// The position whose seconds equal seconds, or -1 when there is none.
int positionOfInterval(int seconds);

}  // namespace murvo::scheduler
