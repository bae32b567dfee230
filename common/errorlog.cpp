// ERROR.LOG: formats the log line with its time stamp and appends it in the current directory;
// a log that cannot be written is passed over quietly.
#include "common/errorlog.h"

#include <cstdio>

#include "platform/dosfs/dosfs.h"

std::string LogTimeStamp(const std::tm& t) {
    int hour12 = t.tm_hour % 12;
    if (hour12 == 0) hour12 = 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d  %02d:%02d:%02d %s", (t.tm_mon + 1) % 100, t.tm_mday % 100,
                  t.tm_year % 100, hour12, t.tm_min % 100, t.tm_sec % 100, t.tm_hour < 12 ? "am" : "pm");
    return buf;
}

std::string LogLine(const std::string& text, const std::tm& localTime) {
    return text + "    " + LogTimeStamp(localTime);
}

bool LogError(const std::string& text) {
    try {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return dosfs::appendFile("ERROR.LOG", LogLine(text, local) + "\r\n");
    } catch (...) {
        return false;
    }
}
