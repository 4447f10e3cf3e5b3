/*
 * Keeps one shared notifier: set copies eight marks into gYsMark[1..8] and emits changed with the
 * old ones only when at least one differed.
 */
#include "app/mark_news.h"

#include "store/globals.h"

MarkNews& MarkNews::instance()
{
    static MarkNews news;
    return news;
}

void MarkNews::set(const QStringList& marks)
{
    QStringList before;
    bool differ = false;
    for (int n = 1; n <= 8; ++n) {
        before.append(gYsMark[n]);
        differ = differ || gYsMark[n] != marks[n - 1];
        gYsMark[n] = marks[n - 1];
    }
    if (differ)
        emit changed(before);
}
