# The layers of src/, bottom first. A file may include headers of its own layer and of the
# layers before it in this list, never of a layer after it: the build links each layer's
# library only to the ones before it, and the layering check in CTest reads this list.
#   base      the message protocol, the text table, the address settings, resource texts: what all share
#   flash     the Flash emulator's hosting: its files and scheme, injection, configuration, network,
#             background play; it needs nothing of the desktop or the skin, only base
#   platform  our layer over X11 and the desktop
#   skin      pictures, off-screen drawing, skinned buttons, the menu, the tray icon
#   saves     the game's Flash saves: the .sol reader, export, import, backups, the save manager
#   webhost   the hosted browser, its page and its rules
#   cleaner   the cache cleaner's dialogs and removal, over the saves
#   mainwnd   the main window and its dialogs
#   app       the application object and main()
set(VESK_LAYERS base flash platform skin saves webhost cleaner mainwnd app)
