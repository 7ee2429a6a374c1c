/*
 * Reads a text file byte by byte and reports failures as numbered InOutError exceptions. All
 * reading goes through NextByte, which keeps the end state and the count of bytes taken; peeking
 * and both forms of ReadLine build on it. Opening, testing and deleting files are left to the
 * platform's own calls.
 */
#include "platform/text_file.h"

#include <cerrno>

#include "platform/native_file.h"

namespace {

constexpr int kFileNotFound = 2;
constexpr int kInvalidFilename = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kReadBeyondEnd = 100;
constexpr int kDiskFull = 101;
constexpr int kFileNotOpen = 103;
constexpr int kInvalidNumericInput = 106;
constexpr int kSystemErrorBase = 1000;

constexpr int kEndOfFileMark = 0x1A;

std::string TextOf(int code)
{
    switch (code) {
    case kFileNotFound:
        return "File not found";
    case kInvalidFilename:
        return "Invalid filename";
    case kTooManyOpenFiles:
        return "Too many open files";
    case kAccessDenied:
        return "File access denied";
    case kReadBeyondEnd:
        return "Read beyond end of file";
    case kDiskFull:
        return "Disk full";
    case kInvalidNumericInput:
        return "Invalid numeric input";
    default:
        // Codes without a text of their own show their number, such as "I/O error 103" for a file
        // that is not open.
        return "I/O error " + std::to_string(code);
    }
}

// A failed stdio call that left errno at 0 still has to report something.
int CurrentErrno()
{
    return errno != 0 ? errno : EIO;
}

} // namespace

InOutError::InOutError(int code) : std::runtime_error(TextOf(code)), m_code(code) {}

InOutError InOutError::FromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return InOutError(kFileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return InOutError(kInvalidFilename);
    case EMFILE:
    case ENFILE:
        return InOutError(kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return InOutError(kAccessDenied);
    case ENOSPC:
    case EDQUOT:
        return InOutError(kDiskFull);
    default:
        // The offset keeps system errors apart from the codes above: an errno of 5 becomes 1005.
        return InOutError(kSystemErrorBase + error);
    }
}

// Only a regular file is read (see OpenFileForReading).
TextFileReader::TextFileReader(const std::string& path)
{
    m_file = OpenFileForReading(path);
    if (m_file == nullptr)
        throw InOutError::FromErrno(CurrentErrno());
}

TextFileReader::~TextFileReader()
{
    // A failure to close is ignored here, since a destructor must not throw; Close reports it.
    if (m_file != nullptr)
        std::fclose(m_file);
}

int TextFileReader::NextByte()
{
    if (m_file == nullptr)
        throw InOutError(kFileNotOpen);
    // Once the end was seen it stays the end, so nothing behind a Ctrl-Z is read by a later call.
    if (m_ended)
        return -1;
    // Cleared so that an older error is not reported for this read.
    errno = 0;
    int byte = std::getc(m_file);
    if (byte == EOF) {
        if (std::ferror(m_file))
            throw InOutError::FromErrno(CurrentErrno());
        m_ended = true;
        return -1;
    }
    if (byte == kEndOfFileMark) {
        // Everything from the first Ctrl-Z on is not part of the text.
        m_ended = true;
        return -1;
    }
    ++m_bytesRead;
    return byte;
}

int TextFileReader::PeekByte()
{
    int byte = NextByte();
    if (byte >= 0) {
        if (std::ungetc(byte, m_file) == EOF)
            throw InOutError::FromErrno(CurrentErrno());
        // The byte goes back into the stream and will be counted when it is really read.
        --m_bytesRead;
    }
    return byte;
}

bool TextFileReader::AtEnd()
{
    return PeekByte() < 0;
}

std::string TextFileReader::ReadLine()
{
    std::string line;
    // Carriage returns are dropped wherever they stand: "a\rb\r\n" gives "ab". An empty line and
    // the end of the file both give an empty string; AtEnd tells them apart.
    for (int byte = NextByte(); byte >= 0; byte = NextByte()) {
        if (byte == '\n')
            break;
        if (byte != '\r')
            line.push_back(static_cast<char>(byte));
    }
    return line;
}

std::string TextFileReader::ReadLine(std::size_t maxLength, std::uint64_t readLimit, bool& cut)
{
    std::string line;
    cut = false;
    // The limit applies to the reader's running count, not to this line, and line ends count too.
    // When it is reached in mid-line, the part read so far is returned and cut is not set for that
    // reason.
    while (m_bytesRead < readLimit) {
        const int byte = NextByte();
        if (byte < 0 || byte == '\n')
            break;
        if (byte == '\r')
            continue;
        // The rest of an overlong line is still consumed, so the next call starts at the next
        // line: with maxLength 3, "abcdef" gives "abc" and sets cut.
        if (line.size() < maxLength)
            line.push_back(static_cast<char>(byte));
        else
            cut = true;
    }
    return line;
}

void TextFileReader::Close()
{
    if (m_file == nullptr)
        return;
    std::FILE* file = m_file;
    // Forgotten before closing, because the stream is gone even if fclose fails; the destructor
    // must not close it again.
    m_file = nullptr;
    errno = 0;
    if (std::fclose(file) != 0)
        throw InOutError::FromErrno(CurrentErrno());
}

bool FileExists(const std::string& path)
{
    return IsRegularFile(path);
}

void DeleteFileQuietly(const std::string& path)
{
    RemoveFile(path);
}
