// A disk that misbehaves on request, so tests reach the paths of a failed commit or of a
// write-protected database without a real full disk and without giving up root: while a
// FullDisk lives every write to a database file or its journals fails as on a full disk; while
// a WriteProtected lives database files open as the system opens a file it may only read.
#pragma once

namespace disk_faults {

// Puts the faulty disk under every database file opened from then on; the test entry does it
// before any test runs.
void install();

class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
};

class WriteProtected
{
public:
    WriteProtected();
    ~WriteProtected();
    WriteProtected(const WriteProtected &) = delete;
    WriteProtected &operator=(const WriteProtected &) = delete;
};

} // namespace disk_faults
