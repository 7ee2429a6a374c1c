#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

// An input/output error with its number and the English text that goes with it:
// 2 "File not found", 3 "Invalid filename", 4 "Too many open files",
// 5 "File access denied", 100 "Read beyond end of file", 101 "Disk full",
// 106 "Invalid numeric input", otherwise "I/O error N".
class InOutError : public std::runtime_error {
public:
    explicit InOutError(int code);
    int Code() const { return m_code; }

    // Maps an errno value onto the numbers above: ENOENT 2; ENOTDIR, ENAMETOOLONG,
    // EINVAL, ELOOP 3; EMFILE, ENFILE 4; EACCES, EPERM, EISDIR, EROFS 5; ENOSPC,
    // EDQUOT 101. Any other errno e becomes 1000 + e, so the system's number can be
    // read back from the message and never collides with the numbers above.
    static InOutError FromErrno(int error);

private:
    int m_code;
};

// Reads a text file line by line as bytes. A line ends at LF or CR LF; a CR that
// is not followed by LF is dropped; lines have no length limit; the file ends at
// its first byte 0x1A. Reading at the end gives empty text. Every failing open,
// read, end test and close raises InOutError at once; a folder cannot be opened
// (error 5, as on Windows), nor anything else that is no regular file (a FIFO,
// a device, a socket: error 5, without waiting on it). Close is idempotent; reading or testing for the end
// after Close raises error 103 ("file not open"). The destructor closes quietly.
class TextFileReader {
public:
    explicit TextFileReader(const std::string& path);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    bool AtEnd();
    std::string ReadLine();

    // Reads the next line as ReadLine does, within bounds, so that a line or a file
    // without end costs bounded time and memory: keeps at most maxLength bytes of the
    // line and skips the rest of it (then sets cut), and stops at the byte at which
    // BytesRead() reaches readLimit, even in the middle of the line.
    std::string ReadLine(std::size_t maxLength, std::uint64_t readLimit, bool& cut);

    // The bytes of the file read so far (line ends included).
    std::uint64_t BytesRead() const { return m_bytesRead; }

    void Close();

private:
    int NextByte(); // -1 at the end
    int PeekByte();
    std::FILE* m_file = nullptr;
    bool m_ended = false;
    std::uint64_t m_bytesRead = 0;
};

// True when path names a regular file (a folder does not count).
bool FileExists(const std::string& path);

// Deletes a file; the result is deliberately not examined.
void DeleteFileQuietly(const std::string& path);
