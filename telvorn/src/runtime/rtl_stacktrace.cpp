/*
 * Captures call stacks for exceptions and turns them into text. While the process-wide flag is on,
 * constructing an exception stores only raw return addresses; the costlier lookup of modules and
 * function names waits until the text is asked for. The class-name function shares the same
 * demangling step.
 */
#include "rtl.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace telvorn {

namespace {

// Atomic because any thread may construct an exception while another switches tracking; it guards
// no other data, so the constructor's relaxed load is enough.
std::atomic<bool> tracking{false};

constexpr int max_frames = 64;

std::string demangled(const char* name)
{
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter. A name it can't
    // demangle is returned as it stands.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return (status == 0 && text) ? std::string(text.get()) : std::string(name);
}

std::string base_name(const char* path)
{
    const std::string p = path == nullptr ? std::string() : std::string(path);
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string frame_line(int index, void* frame)
{
    Dl_info info{};
    // An address in no loaded module gives just "#3 ?" for index 3.
    if (dladdr(frame, &info) == 0 || info.dli_fbase == nullptr) return "#" + std::to_string(index) + " ?";
    // The offset from the module's base stays the same wherever the module is loaded, so traces of
    // different runs can be compared.
    const auto offset = reinterpret_cast<std::uintptr_t>(frame) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    std::string line = "#" + std::to_string(index) + " " + base_name(info.dli_fname);
    char off[32];
    std::snprintf(off, sizeof off, "+0x%llx", static_cast<unsigned long long>(offset));
    line += off;
    if (info.dli_sname != nullptr) line += " " + demangled(info.dli_sname);
    return line;
}

}  // namespace

Exception::Exception(const std::string& AMsg) : std::runtime_error(AMsg)
{
    if (!tracking.load(std::memory_order_relaxed)) return;
    void* frames[max_frames];
    // At most 64 frames are taken, so 63 remain once the first is dropped.
    const int n = ::backtrace(frames, max_frames);
    // The first frame is this constructor itself.
    if (n > 1) FStackFrames.assign(frames + 1, frames + n);
}

void StartStackTracking()
{
    tracking.store(true);
}

void StopStackTracking()
{
    tracking.store(false);
}

bool StackTrackingActive()
{
    return tracking.load();
}

std::string StackTraceText(const std::vector<void*>& Frames)
{
    std::string text;
    for (std::size_t i = 0; i < Frames.size(); ++i) {
        if (!text.empty()) text += "\r\n";
        text += frame_line(static_cast<int>(i), Frames[i]);
    }
    return text;
}

std::string ClassNameOf(const std::type_info& Type)
{
    std::string name = demangled(Type.name());
    // Template arguments may hold "::" themselves: cut the namespaces of the
    // outer name only.
    const auto angle = name.find('<');
    // For "a::B<c::D>" the search starts at the "<" and runs backwards, finding the "::" after "a"
    // and leaving "B<c::D>".
    const auto scope = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (scope != std::string::npos) name.erase(0, scope + 2);
    return name;
}

}  // namespace telvorn
