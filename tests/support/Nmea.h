#pragma once

#include <QByteArray>

// A sentence of an NMEA log with its checksum: the XOR of every character between '$' and '*'.
inline QByteArray nmeaSentence(const QByteArray &body) {
    char sum = 0;
    for (char c : body)
        sum ^= c;
    return '$' + body + '*' + QByteArray::number(uchar(sum), 16).rightJustified(2, '0').toUpper() +
           "\r\n";
}
