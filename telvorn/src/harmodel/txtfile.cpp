/*
 * Collects output text in one buffer and passes it to a file descriptor when the buffer runs out
 * of room or the file is closed. TxtCreate must succeed before anything is written, because it
 * allocates the buffer. The first failed write sets a flag that stops further output, and TxtClose
 * reports it.
 */
#include "txtfile.h"

#include "runtime/iofault.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace telvorn {

TTextFile::~TTextFile()
{
    // Nothing is flushed here: buffered text reaches the file at the end only through TxtClose.
    if (FHandle >= 0) ::close(FHandle);
}

void TTextFile::WriteOut(const char* Data, std::size_t N)
{
    std::size_t done = 0;
    while (done < N && !FWriteFailed) {
        const ssize_t n = IOFaultHere("write", FName) ? -1 : ::write(FHandle, Data + done, N - done);
        // A write may take fewer bytes than asked, so the loop resumes at done.
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else FWriteFailed = true;
    }
}

void TTextFile::Flush()
{
    WriteOut(FBuffer.get(), FUsed);
    // Emptied even after a failed write, so callers always find room again.
    FUsed = 0;
}

char* TTextFile::Reserve(std::size_t N)
{
    if (BufferSize - FUsed < N) Flush();
    return FBuffer.get() + FUsed;
}

void TTextFile::Write(std::string_view S)
{
    // A text of a whole buffer or more goes out as it is, without a copy.
    if (S.size() >= BufferSize) {
        // Earlier buffered text must go out first to keep the order.
        Flush();
        WriteOut(S.data(), S.size());
        return;
    }
    while (!S.empty()) {
        if (FUsed == BufferSize) Flush();
        // With 120000 bytes used, a 5-byte text puts 2 here, flushes, then puts 3.
        const std::size_t n = std::min(S.size(), BufferSize - FUsed);
        std::memcpy(FBuffer.get() + FUsed, S.data(), n);
        FUsed += n;
        S.remove_prefix(n);
    }
}

void TTextFile::WriteLn(std::string_view S)
{
    Write(S);
    Write("\r\n");
}

std::string TTextFile::CreateFailure() const { return FCreateErrno == 0 ? std::string() : std::strerror(FCreateErrno); }

bool TxtCreate(TTextFile& F, const std::string& FileName, std::string& Emes)
{
    Emes.clear();
    if (F.FHandle >= 0) ::close(F.FHandle);
    F.FName = FileName;
    // A failure made by the test hook stands for an I/O error of the system.
    const bool faulted = IOFaultHere("create", FileName);
    F.FHandle = faulted ? -1 : ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    F.FCreateErrno = F.FHandle >= 0 ? 0 : faulted ? EIO : errno;
    F.FWriteFailed = false;
    F.FUsed = 0;
    if (F.FHandle < 0) {
        Emes = "Cannot create file " + FileName + "[TxtCreate]";
        return false;
    }
    F.FBuffer = std::make_unique<char[]>(TTextFile::BufferSize);
    return true;
}

bool TxtClose(TTextFile& F, std::string& Emes)
{
    Emes.clear();
    if (F.FHandle < 0) return true;
    F.Flush();
    // The close comes first, so the descriptor is released even when the hook reports a fault.
    const bool closed = ::close(F.FHandle) == 0 && !IOFaultHere("close", F.FName);
    F.FHandle = -1;
    F.FBuffer.reset();
    // A write failure takes precedence over a close failure.
    if (F.FWriteFailed) {
        Emes = "cannot write to disk (probably no space)[TxtClose]";
        return false;
    }
    if (!closed) {
        Emes = "Cannot close file[TxtClose]";
        return false;
    }
    return true;
}

}  // namespace telvorn
