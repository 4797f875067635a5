#include "platform/desktop_windows.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/text.h"

namespace tessaly::platform {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Owned(T* reply) {
  return Reply<T>(reply, &std::free);
}

// One connection to the X server for one call, with the EWMH atoms; not connected when there is
// no X11 display.
class X11Session {
 public:
  X11Session() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return;
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) return;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
    if (!xcb_ewmh_init_atoms_replies(&ewmh_, cookies, nullptr)) return;
    ewmhReady_ = true;
    screen_ = screenNumber;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return;
    root_ = screens.data->root;
    connected_ = true;
  }
  ~X11Session() {
    // A round trip: the server has carried out every request of this call before it returns,
    // so other clients see the change at once.
    if (connected_)
      std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    if (ewmhReady_) xcb_ewmh_connection_wipe(&ewmh_);
    if (connection_) xcb_disconnect(connection_);
  }
  X11Session(const X11Session&) = delete;
  X11Session& operator=(const X11Session&) = delete;

  bool Connected() const { return connected_; }
  xcb_connection_t* Connection() const { return connection_; }
  xcb_ewmh_connection_t* Ewmh() { return &ewmh_; }
  xcb_window_t Root() const { return root_; }
  int Screen() const { return screen_; }

  bool Exists(xcb_window_t window) const {
    auto attributes = Owned(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return attributes != nullptr;
  }

  // A window manager that follows EWMH is running.
  bool ManagerRunning() {
    xcb_window_t check = 0;
    return xcb_ewmh_get_supporting_wm_check_reply(
               &ewmh_, xcb_ewmh_get_supporting_wm_check(&ewmh_, root_), &check, nullptr) &&
           check != 0;
  }

  xcb_atom_t Atom(const char* name) const {
    auto reply = Owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_ewmh_connection_t ewmh_{};
  bool ewmhReady_ = false;
  bool connected_ = false;
  xcb_window_t root_ = 0;
  int screen_ = 0;
};

std::string Title(X11Session& x, xcb_window_t window) {
  xcb_ewmh_get_utf8_strings_reply_t name{};
  if (xcb_ewmh_get_wm_name_reply(x.Ewmh(), xcb_ewmh_get_wm_name(x.Ewmh(), window), &name,
                                 nullptr)) {
    std::string title(name.strings, name.strings_len);
    xcb_ewmh_get_utf8_strings_reply_wipe(&name);
    if (!title.empty()) return title;
  }
  xcb_icccm_get_text_property_reply_t legacy{};
  if (!xcb_icccm_get_wm_name_reply(x.Connection(), xcb_icccm_get_wm_name(x.Connection(), window),
                                   &legacy, nullptr))
    return {};
  std::string raw(legacy.name, legacy.name_len);
  const bool utf8 = legacy.encoding == x.Ewmh()->UTF8_STRING;
  xcb_icccm_get_text_property_reply_wipe(&legacy);
  // STRING is Latin-1.
  return utf8 ? raw : text::BytesToUtf8(raw);
}

// At most 254 UTF-16 code units, as the Windows caption buffer holds.
std::string Cut(const std::string& title) {
  std::u16string units = text::Utf8ToUtf16(title);
  if (units.size() <= 254) return title;
  units.resize(254);
  return text::Utf16ToUtf8(units);
}

bool HasState(X11Session& x, xcb_window_t window, xcb_atom_t wanted) {
  xcb_ewmh_get_atoms_reply_t states{};
  if (!xcb_ewmh_get_wm_state_reply(x.Ewmh(), xcb_ewmh_get_wm_state(x.Ewmh(), window), &states,
                                   nullptr))
    return false;
  bool found = false;
  for (uint32_t i = 0; i < states.atoms_len; ++i) found = found || states.atoms[i] == wanted;
  xcb_ewmh_get_atoms_reply_wipe(&states);
  return found;
}

xcb_icccm_wm_hints_t Hints(X11Session& x, xcb_window_t window) {
  xcb_icccm_wm_hints_t hints{};
  if (!xcb_icccm_get_wm_hints_reply(x.Connection(), xcb_icccm_get_wm_hints(x.Connection(), window),
                                    &hints, nullptr))
    hints = xcb_icccm_wm_hints_t{};
  return hints;
}

void SetUrgency(X11Session& x, xcb_window_t window, bool urgent) {
  xcb_icccm_wm_hints_t hints = Hints(x, window);
  if (urgent)
    hints.flags |= XCB_ICCCM_WM_HINT_X_URGENCY;
  else
    hints.flags &= ~static_cast<int32_t>(XCB_ICCCM_WM_HINT_X_URGENCY);
  xcb_icccm_set_wm_hints(x.Connection(), window, &hints);
}

}  // namespace

std::vector<TopLevelWindow> ListTopLevelWindows() {
  X11Session x;
  if (!x.Connected()) return {};
  xcb_ewmh_get_windows_reply_t clients{};
  if (!xcb_ewmh_get_client_list_reply(x.Ewmh(), xcb_ewmh_get_client_list(x.Ewmh(), x.Screen()),
                                      &clients, nullptr))
    return {};
  std::vector<TopLevelWindow> windows;
  for (uint32_t i = 0; i < clients.windows_len; ++i) {
    std::string title = Title(x, clients.windows[i]);
    if (!title.empty()) windows.push_back({clients.windows[i], Cut(title)});
  }
  xcb_ewmh_get_windows_reply_wipe(&clients);
  return windows;
}

WindowShowState ShowStateOf(uint32_t handle) {
  X11Session x;
  if (!x.Connected() || handle == 0) return WindowShowState::kNotVisible;
  auto attributes = Owned(xcb_get_window_attributes_reply(
      x.Connection(), xcb_get_window_attributes(x.Connection(), handle), nullptr));
  if (!attributes) return WindowShowState::kNotVisible;
  // ICCCM's WM_STATE, set by the window manager: 0 withdrawn, 1 normal, 3 iconic.
  const xcb_atom_t wmState = x.Atom("WM_STATE");
  auto property = Owned(xcb_get_property_reply(
      x.Connection(), xcb_get_property(x.Connection(), 0, handle, wmState, wmState, 0, 2),
      nullptr));
  std::optional<uint32_t> state;
  if (property && xcb_get_property_value_length(property.get()) >= 4)
    state = *static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
  if (state == 3u || HasState(x, handle, x.Ewmh()->_NET_WM_STATE_HIDDEN))
    return WindowShowState::kMinimized;
  const bool shown = state ? *state == 1 : attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  if (!shown) return WindowShowState::kNotVisible;
  if (HasState(x, handle, x.Ewmh()->_NET_WM_STATE_MAXIMIZED_VERT) &&
      HasState(x, handle, x.Ewmh()->_NET_WM_STATE_MAXIMIZED_HORZ))
    return WindowShowState::kMaximized;
  return WindowShowState::kNormal;
}

std::optional<WindowRect> WindowRectangle(uint32_t handle) {
  X11Session x;
  if (!x.Connected() || handle == 0) return std::nullopt;
  auto geometry = Owned(
      xcb_get_geometry_reply(x.Connection(), xcb_get_geometry(x.Connection(), handle), nullptr));
  auto origin = Owned(xcb_translate_coordinates_reply(
      x.Connection(), xcb_translate_coordinates(x.Connection(), handle, x.Root(), 0, 0), nullptr));
  if (!geometry || !origin) return std::nullopt;
  // The frame the window manager draws around the window counts, as a Windows frame does.
  xcb_ewmh_get_extents_reply_t frame{};
  if (!xcb_ewmh_get_frame_extents_reply(x.Ewmh(), xcb_ewmh_get_frame_extents(x.Ewmh(), handle),
                                        &frame, nullptr))
    frame = xcb_ewmh_get_extents_reply_t{};
  return WindowRect{origin->dst_x - static_cast<int32_t>(frame.left),
                    origin->dst_y - static_cast<int32_t>(frame.top),
                    geometry->width + static_cast<int32_t>(frame.left + frame.right),
                    geometry->height + static_cast<int32_t>(frame.top + frame.bottom)};
}

void MoveWindowTo(uint32_t handle, int32_t left, int32_t top) {
  X11Session x;
  if (!x.Connected() || handle == 0 || !x.Exists(handle)) return;
  if (x.ManagerRunning()) {
    // North-west gravity: the position is that of the frame's outer corner.
    xcb_ewmh_request_moveresize_window(
        x.Ewmh(), x.Screen(), handle, XCB_GRAVITY_NORTH_WEST, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
        static_cast<xcb_ewmh_moveresize_window_opt_flags_t>(XCB_EWMH_MOVERESIZE_WINDOW_X |
                                                            XCB_EWMH_MOVERESIZE_WINDOW_Y),
        left, top, 0, 0);
  } else {
    const uint32_t position[] = {static_cast<uint32_t>(left), static_cast<uint32_t>(top)};
    xcb_configure_window(x.Connection(), handle, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         position);
  }
  xcb_flush(x.Connection());
}

void FlashCaption(uint32_t handle) {
  X11Session x;
  if (!x.Connected() || handle == 0 || !x.Exists(handle)) return;
  // The urgency hint is the window's own property and changes at once; the window manager
  // updates its state in its own time.
  const bool demanding = (Hints(x, handle).flags & XCB_ICCCM_WM_HINT_X_URGENCY) != 0;
  xcb_ewmh_request_change_wm_state(
      x.Ewmh(), x.Screen(), handle, demanding ? XCB_EWMH_WM_STATE_REMOVE : XCB_EWMH_WM_STATE_ADD,
      x.Ewmh()->_NET_WM_STATE_DEMANDS_ATTENTION, XCB_ATOM_NONE, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
  SetUrgency(x, handle, !demanding);
  xcb_flush(x.Connection());
}

void StopFlashing(uint32_t handle) {
  X11Session x;
  if (!x.Connected() || handle == 0 || !x.Exists(handle)) return;
  xcb_ewmh_request_change_wm_state(x.Ewmh(), x.Screen(), handle, XCB_EWMH_WM_STATE_REMOVE,
                                   x.Ewmh()->_NET_WM_STATE_DEMANDS_ATTENTION, XCB_ATOM_NONE,
                                   XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
  SetUrgency(x, handle, false);
  xcb_flush(x.Connection());
}

// Each call above sends its requests before it returns; the program's own (Qt) windows are
// served by their own event loop.
void ProcessPendingMessages() {}

}  // namespace tessaly::platform
