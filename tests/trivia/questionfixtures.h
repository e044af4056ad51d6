#pragma once

// Question files made for the trivia tests, and the generator values that draw from them.
#include <QByteArray>
#include <QStringList>
#include <initializer_list>

namespace questionfixtures {

// Records "Q1","A1" ... "Qn","An".
inline QByteArray questions(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "\"Q" + QByteArray::number(i) + "\",\"A" + QByteArray::number(i) + "\"\r\n";
    return bytes;
}

// The generator value that draws n from count records.
inline double drawing(int n, int count)
{
    return (n + 1.0) / count;
}

inline QStringList numbers(std::initializer_list<int> values)
{
    QStringList list;
    for (const int value : values)
        list.append(QString::number(value));
    return list;
}

} // namespace questionfixtures
