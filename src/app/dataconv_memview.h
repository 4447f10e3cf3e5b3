#pragma once
// A conversion view without a window: it keeps the log lines, the bars and the message boxes, so
// that tests and benchmarks can run the conversion and read the outcome.
#include "app/dataconv.h"

#include <QStringList>

#include <functional>
#include <utility>

class DataConvMemView : public DataConvView {
public:
    void addLog(const QString& line) override { lines << line; }
    void setBar(Bar b, int position, int maximum) override { bars[int(b)] = {position, maximum}; }
    int barPosition(Bar b) const override { return bars[int(b)].first; }
    int barMaximum(Bar b) const override { return bars[int(b)].second; }
    void pump() override
    {
        if (onPump)
            onPump();
    }
    void message(const QString& text) override { messages << text; }

    QStringList lines;
    QStringList messages;
    std::pair<int, int> bars[2];
    // Called at every pump: the moment a user could press the cancel button.
    std::function<void()> onPump;
};
