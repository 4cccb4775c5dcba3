# The layers of src/, bottom first. A file may include headers of its own layer and of the
# layers before it in this list, never of a layer after it: the build links each layer's
# library only to the ones before it, and the layering check in CTest reads this list.
#   base      the message protocol, the text table, the address settings, resource texts: what all share
#   platform  our layer over X11 and the desktop
#   skin      pictures, off-screen drawing, skinned buttons, the menu, the tray icon
#   flash     the Flash emulator's hosting: its files and scheme, injection, configuration
#   webhost   the hosted browser, its page and its rules
#   cleaner   the cache cleaner's dialogs and removal
#   mainwnd   the main window and its dialogs
#   app       the application object and main()
set(VESK_LAYERS base platform skin flash webhost cleaner mainwnd app)
