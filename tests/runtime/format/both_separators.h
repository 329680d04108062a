// Runs a test suite once with "," and once with "." as the regional decimal separator: results
// handed to the program must not depend on it.
#pragma once

#include "runtime/settings/regional.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

class BothSeparators : public ::testing::TestWithParam<regional::Separators>
{
protected:
    void SetUp() override { m_scope.emplace(GetParam()); }
    void TearDown() override { m_scope.reset(); }
    // A number text as the user's settings write it ("1,5" or "1.5").
    static QString regionalText(const char *dotted)
    {
        QString s = QString::fromLatin1(dotted);
        s.replace(QLatin1Char('.'), regional::current().decimal);
        return s;
    }

private:
    std::optional<regional::ScopedSeparators> m_scope;
};

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '[' << text.toStdString() << ']';
}

inline std::string separatorName(const ::testing::TestParamInfo<regional::Separators> &info)
{
    return info.param.decimal == QLatin1Char(',') ? "DecimalComma" : "DecimalPoint";
}

#define KOLVA_UNDER_BOTH_SEPARATORS(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(Regional, Suite,                                                      \
        ::testing::Values(regional::Separators { QLatin1Char(','), QLatin1Char('.') },             \
            regional::Separators { QLatin1Char('.'), QLatin1Char(',') }),                          \
        separatorName)
