/*
 * Reads one window id from a property of the X root window in two round trips: the first finds the
 * property's atom, the second its value. Both wait for the server's answer. A step that brings
 * nothing back ends the query with 0.
 */
#include "platform/activewindow.h"

#include "platform/x11connection.h"


#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t ActiveWindowAtom(xcb_connection_t* connection)
{
    constexpr const char* kName = "_NET_ACTIVE_WINDOW";
    // The 1 asks only for an atom that exists already: if no client has interned the name, the
    // server answers XCB_ATOM_NONE instead of creating it.
    const ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, std::strlen(kName), kName), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

quint32 ActiveX11Window()
{
    xcb_connection_t* connection = ApplicationConnection();
    if (connection == nullptr)
        return 0;
    const xcb_atom_t atom = ActiveWindowAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return 0;
    const xcb_window_t root = RootWindow(connection);
    const ReplyPointer<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    // A property that is not set still yields a reply, with a value of zero bytes, so the length
    // is checked before an id is read from it.
    if (!reply || xcb_get_property_value_length(reply.get()) < int(sizeof(xcb_window_t)))
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace platform
