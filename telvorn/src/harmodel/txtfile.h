// telvorn's output text files: created empty, written through one large
// buffer, lines ending with carriage return and line feed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace telvorn {

// An output text file. Texts are bytes of the ANSI code page and are written
// as they are. A write error is remembered and reported when the file is closed.
class TTextFile {
public:
    static constexpr std::size_t BufferSize = 120002;

    TTextFile() = default;
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    bool IsOpen() const { return FHandle >= 0; }
    // The system's reason why the last TxtCreate failed ("No such file or
    // directory"); empty after a successful one.
    std::string CreateFailure() const;
    void Write(std::string_view S);
    void WriteLn(std::string_view S);
    // Room for at least N bytes (N at most BufferSize) at the returned
    // position; Commit gives the end of what was written there.
    char* Reserve(std::size_t N);
    void Commit(char* AEnd) { FUsed = static_cast<std::size_t>(AEnd - FBuffer.get()); }

private:
    friend bool TxtCreate(TTextFile& F, const std::string& FileName, std::string& Emes);
    friend bool TxtClose(TTextFile& F, std::string& Emes);
    void Flush();
    void WriteOut(const char* Data, std::size_t N);

    int FHandle = -1;
    int FCreateErrno = 0;
    std::string FName;
    bool FWriteFailed = false;
    std::unique_ptr<char[]> FBuffer;
    std::size_t FUsed = 0;
};

// Creates (or truncates) the file and gives it its buffer.
bool TxtCreate(TTextFile& F, const std::string& FileName, std::string& Emes);

// Writes out the buffer and closes the file; a file that is not open is success.
bool TxtClose(TTextFile& F, std::string& Emes);

}  // namespace telvorn
