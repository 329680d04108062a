// Errors of the database layer, numbered as the program's messages expect them (the numbers of
// the engine the program was written against), with a text that never holds the password.
#pragma once

#include <QString>

namespace db {

enum ErrorNumber : int {
    ErrNone = 0,
    ErrGeneral = 3000,
    ErrTableExists = 3010,
    ErrObjectNotFound = 3011,
    ErrNotAnIndex = 3015,
    ErrUpdateWithoutEdit = 3020,
    ErrNoCurrentRecord = 3021,
    ErrDuplicateKey = 3022,
    ErrFileNotFound = 3024,
    ErrReadOnly = 3027,
    ErrNotValidPassword = 3031,
    ErrCannotOpen = 3051,
    ErrNullInIndex = 3058,
    ErrFieldTooSmall = 3163,
    ErrRecordDeleted = 3167,
    ErrDataChanged = 3197,
    ErrLocked = 3260,
    ErrItemNotFound = 3265,
    ErrFieldRequired = 3314,
    ErrNotADatabase = 3343,
    ErrNumericOverflow = 3349,
    ErrTypeMismatch = 3464,
};

struct DbError
{
    int number = ErrNone;
    QString text;

    explicit operator bool() const { return number != ErrNone; }
    void clear()
    {
        number = ErrNone;
        text.clear();
    }
    // The numbers by which the engine says a row or table is held by someone else.
    static bool isLockError(int number);
};

// An amount or a sum beyond the range of money: never written, never shown wrapped.
DbError overflowError();
// The database is not open (any more): nothing can be read or written.
DbError closedError();

} // namespace db
