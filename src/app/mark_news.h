#pragma once
// Word that the prediction marks (gYsMark) changed, for the open windows that show them.
#include <QObject>
#include <QStringList>

class MarkNews : public QObject {
    Q_OBJECT
public:
    static MarkNews& instance();

    // Sets gYsMark[1..8] to `marks` (from a function of n) and tells changed() when one differs.
    template <typename Mark> static void setMarks(Mark mark)
    {
        QStringList next;
        for (int n = 1; n <= 8; ++n)
            next.append(mark(n));
        instance().set(next);
    }

signals:
    // The eight marks as they were; gYsMark holds the new ones.
    void changed(const QStringList& before);

private:
    void set(const QStringList& marks);
};
