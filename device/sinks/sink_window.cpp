// The window sink (SDL2), a module loaded at initgraph: the 640 x 480 picture full screen on
// the desktop, scaled by nearest neighbour to the largest 4:3 area and letterboxed in black,
// the mouse cursor hidden. The last picture is kept and shown again on expose and resize.
//
// Keys become PC codes: a character code for an ordinary key (taken from SDL's text input,
// so Shift and the keyboard layout count), kExtendedKey | scan code for an extended key.
// The scan codes are those of the PC keyboard's set 1 (Left 0x4B, Right 0x4D, Up 0x48,
// Down 0x50, Home 0x47, End 0x4F, Page Up 0x49, Page Down 0x51, Insert 0x52, Delete 0x53,
// F1..F10 0x3B..0x44, F11 0x85, F12 0x86). Modifier keys alone are not keys. Closing the
// window is Escape.
#include <SDL.h>

#include <array>
#include <cstring>
#include <string>

#include "device/sinks/sink.h"

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr int kEscape = 0x1B;

struct KeyCode {
    SDL_Keycode key;
    int code;
};

// Keys that give a code of their own rather than text.
constexpr std::array kKeyCodes = {
    KeyCode{SDLK_RETURN, 0x0D},
    KeyCode{SDLK_KP_ENTER, 0x0D},
    KeyCode{SDLK_ESCAPE, kEscape},
    KeyCode{SDLK_BACKSPACE, 0x08},
    KeyCode{SDLK_TAB, 0x09},
    KeyCode{SDLK_LEFT, kExtendedKey | 0x4B},
    KeyCode{SDLK_RIGHT, kExtendedKey | 0x4D},
    KeyCode{SDLK_UP, kExtendedKey | 0x48},
    KeyCode{SDLK_DOWN, kExtendedKey | 0x50},
    KeyCode{SDLK_HOME, kExtendedKey | 0x47},
    KeyCode{SDLK_END, kExtendedKey | 0x4F},
    KeyCode{SDLK_PAGEUP, kExtendedKey | 0x49},
    KeyCode{SDLK_PAGEDOWN, kExtendedKey | 0x51},
    KeyCode{SDLK_INSERT, kExtendedKey | 0x52},
    KeyCode{SDLK_DELETE, kExtendedKey | 0x53},
    KeyCode{SDLK_F1, kExtendedKey | 0x3B},
    KeyCode{SDLK_F2, kExtendedKey | 0x3C},
    KeyCode{SDLK_F3, kExtendedKey | 0x3D},
    KeyCode{SDLK_F4, kExtendedKey | 0x3E},
    KeyCode{SDLK_F5, kExtendedKey | 0x3F},
    KeyCode{SDLK_F6, kExtendedKey | 0x40},
    KeyCode{SDLK_F7, kExtendedKey | 0x41},
    KeyCode{SDLK_F8, kExtendedKey | 0x42},
    KeyCode{SDLK_F9, kExtendedKey | 0x43},
    KeyCode{SDLK_F10, kExtendedKey | 0x44},
    KeyCode{SDLK_F11, kExtendedKey | 0x85},
    KeyCode{SDLK_F12, kExtendedKey | 0x86},
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool has_picture = false;
};

Window g_window;

int KeyCodeOf(SDL_Keycode key) {
    for (const KeyCode& entry : kKeyCodes) {
        if (entry.key == key) return entry.code;
    }
    return 0;
}

// Ctrl with a letter gives the control character, as on a PC keyboard (Ctrl+A is 0x01);
// SDL sends no text for it.
int ControlCodeOf(const SDL_Keysym& keysym) {
    bool control = (keysym.mod & KMOD_CTRL) != 0;
    if (control && keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) return keysym.sym - SDLK_a + 1;
    return 0;
}

// The first character of a text input event (UTF-8) as a code 1..255: Latin-1 characters
// keep their value, others have no PC code and give '?'.
int CharacterCodeOf(const char* text) {
    auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0 && text[1] != '\0') {
        int code_point = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(text[1]) & 0x3F);
        if (code_point <= 0xFF) return code_point;
    }
    return '?';
}

// The largest 4:3 rectangle centred in the output; the rest stays black.
SDL_Rect PictureArea(int output_width, int output_height) {
    SDL_Rect area;
    if (output_width * kPictureHeight > output_height * kPictureWidth) {
        area.h = output_height;
        area.w = output_height * kPictureWidth / kPictureHeight;
    } else {
        area.w = output_width;
        area.h = output_width * kPictureHeight / kPictureWidth;
    }
    area.x = (output_width - area.w) / 2;
    area.y = (output_height - area.h) / 2;
    return area;
}

void Repaint() {
    SDL_SetRenderDrawColor(g_window.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_window.renderer);
    if (g_window.has_picture) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(g_window.renderer, &width, &height);
        SDL_Rect area = PictureArea(width, height);
        SDL_RenderCopy(g_window.renderer, g_window.texture, nullptr, &area);
    }
    SDL_RenderPresent(g_window.renderer);
}

bool NeedsRepaint(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        default:
            return false;
    }
}

bool Set(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Only the window systems that announce themselves. Left alone SDL would fall back to its
// off-screen driver, and the program would wait for a key nobody can press. A user's own
// SDL_VIDEODRIVER (kmsdrm on a console, say) is kept.
bool ChooseVideoDrivers() {
    if (Set("SDL_VIDEODRIVER")) return true;
    std::string drivers;
    if (Set("DISPLAY")) drivers = "x11";
    if (Set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
}

void CloseWindow() {
    if (g_window.texture != nullptr) SDL_DestroyTexture(g_window.texture);
    if (g_window.renderer != nullptr) SDL_DestroyRenderer(g_window.renderer);
    if (g_window.window != nullptr) SDL_DestroyWindow(g_window.window);
    g_window = Window{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

int OpenWindow() {
    // Ctrl+C in the shell that started us should end the program as usual, not turn into
    // a quit event that waits for the next key read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (!ChooseVideoDrivers()) return 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // Created at the desktop's size as well, so that it covers the screen even where no
    // window manager carries out the full-screen request.
    SDL_DisplayMode desktop = {};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        desktop.w = kPictureWidth;
        desktop.h = kPictureHeight;
    }
    g_window.window = SDL_CreateWindow("HOISTMAR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       desktop.w, desktop.h,
                                       SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE);
    if (g_window.window != nullptr) g_window.renderer = SDL_CreateRenderer(g_window.window, -1, 0);
    if (g_window.renderer != nullptr) {
        g_window.texture = SDL_CreateTexture(g_window.renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, kPictureWidth,
                                             kPictureHeight);
    }
    if (g_window.texture == nullptr) {
        CloseWindow();
        return 1;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    Repaint();
    return 0;
}

// SDL_PIXELFORMAT_RGB888 is 32 bits a pixel, 0x00RRGGBB: the picture's own layout.
void PresentPicture(const uint32_t* pixels) {
    SDL_UpdateTexture(g_window.texture, nullptr, pixels, kPictureWidth * sizeof(uint32_t));
    g_window.has_picture = true;
    Repaint();
}

int ReadKey() {
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                return kEscape;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) return kEscape;
                if (NeedsRepaint(event.window)) Repaint();
                break;
            case SDL_RENDER_TARGETS_RESET:
                Repaint();
                break;
            case SDL_KEYDOWN:
                if (int code = KeyCodeOf(event.key.keysym.sym)) return code;
                if (int code = ControlCodeOf(event.key.keysym)) return code;
                break;  // printable keys arrive as text; modifiers alone are no key
            case SDL_TEXTINPUT:
                if (event.text.text[0] != '\0') return CharacterCodeOf(event.text.text);
                break;
            default:
                break;
        }
    }
    return kEscape;  // the event queue failed: nothing more can be shown
}

constexpr HoistmarSink kWindowSink = {
    "window", OpenWindow, PresentPicture, ReadKey, CloseWindow,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const HoistmarSink* hoistmar_sink() {
    return &kWindowSink;
}
