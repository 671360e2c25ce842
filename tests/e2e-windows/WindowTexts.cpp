// Prints what a window of another program shows, as a person reads it: the
// text of each visible control, and each item of a tree view with where it
// is on the screen and whether its whole text shows. The installer test
// reads the installer's pages through it, since Wine's controls are no X
// windows of their own.
//
// Usage: tarnvik_window_texts TITLE
// Exit status 1 when no top-level window has that title (spaces at its end
// aside: NSIS's pages add one).
//
// Lines, in UTF-8, tab-separated:
//   control CLASS TEXT            (line ends in TEXT shown as \n)
//   tree X,Y                      (X,Y the tree view's top left corner)
//   item TEXT X,Y whole|cut       (X,Y the middle of the item's text)

#include <cstdio>
#include <cwchar>
#include <string>

// commctrl.h and shellapi.h need the types windows.h declares.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
// clang-format on

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

std::string oneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\r')
            continue;
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return line;
}

// WM_GETTEXT, which Wine carries across processes; GetWindowText would give
// another program's controls only the text they were made with.
std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), LPARAM(text.data()), SMTO_ABORTIFHUNG,
                        5000, &copied);
    text.resize(copied);
    // A picture's control holds its resource's number, no text.
    if (!text.empty() && text.front() == L'\xFFFF')
        return {};
    return text;
}

// A tree view's messages take pointers, which must point into the memory of
// the tree's own process.
class RemoteMemory {
public:
    RemoteMemory(HWND window, size_t size) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               processId);
        if (process_)
            address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    ~RemoteMemory() {
        if (address_)
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        if (process_)
            CloseHandle(process_);
    }

    bool valid() const { return address_ != nullptr; }
    char* at(size_t offset) const { return static_cast<char*>(address_) + offset; }
    bool write(size_t offset, const void* data, size_t size) const {
        return WriteProcessMemory(process_, at(offset), data, size, nullptr);
    }
    bool read(size_t offset, void* data, size_t size) const {
        return ReadProcessMemory(process_, at(offset), data, size, nullptr);
    }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

void printTreeItems(HWND tree) {
    constexpr size_t textOffset = 256;
    constexpr int textCapacity = 512;
    const RemoteMemory memory(tree, textOffset + textCapacity * sizeof(wchar_t));
    if (!memory.valid())
        return;
    RECT client{};
    GetClientRect(tree, &client);
    POINT corner{client.left, client.top};
    ClientToScreen(tree, &corner);
    std::printf("tree\t%ld,%ld\n", corner.x, corner.y);
    for (auto item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item;
         item = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, LPARAM(item)))) {
        TVITEMW request{};
        request.mask = TVIF_TEXT;
        request.hItem = item;
        request.pszText = reinterpret_cast<LPWSTR>(memory.at(textOffset));
        request.cchTextMax = textCapacity;
        std::wstring text(textCapacity, L'\0');
        if (!memory.write(0, &request, sizeof request) ||
            !SendMessageW(tree, TVM_GETITEMW, 0, LPARAM(memory.at(0))) ||
            !memory.read(textOffset, text.data(), text.size() * sizeof(wchar_t)))
            continue;
        text.resize(wcsnlen(text.c_str(), text.size()));

        // TVM_GETITEMRECT takes the item in the rectangle it fills.
        RECT bounds{};
        if (!memory.write(0, &item, sizeof item) ||
            !SendMessageW(tree, TVM_GETITEMRECT, TRUE, LPARAM(memory.at(0))) ||
            !memory.read(0, &bounds, sizeof bounds))
            continue;
        POINT middle{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        ClientToScreen(tree, &middle);
        const bool whole = bounds.left >= client.left && bounds.right <= client.right;
        std::printf("item\t%s\t%ld,%ld\t%s\n", oneLine(utf8(text)).c_str(), middle.x, middle.y,
                    whole ? "whole" : "cut");
    }
}

BOOL CALLBACK printControl(HWND control, LPARAM) {
    if (!IsWindowVisible(control))
        return TRUE;
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    std::printf("control\t%s\t%s\n", utf8(className).c_str(),
                oneLine(utf8(textOf(control))).c_str());
    if (lstrcmpiW(className, WC_TREEVIEWW) == 0)
        printTreeItems(control);
    return TRUE;
}

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK matchTitle(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    std::wstring title = textOf(window);
    title.erase(title.find_last_not_of(L' ') + 1);
    if (title != search.title || !IsWindowVisible(window))
        return TRUE;
    search.found = window;
    return FALSE;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) {
        std::fprintf(stderr, "usage: tarnvik_window_texts TITLE\n");
        return 2;
    }
    Search search{argv[1]};
    EnumWindows(matchTitle, LPARAM(&search));
    if (!search.found)
        return 1;
    EnumChildWindows(search.found, printControl, 0);
    return 0;
}
