#pragma once
// Colours written the Windows way, $00BBGGRR: red in the low byte, blue in the third.
#include <QColor>

constexpr QColor vclColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
