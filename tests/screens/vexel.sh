# Vexel's scenes: the video client started on its own (as the panel starts
# it, with a channel number), its configuration dialog from a right click,
# the window it makes with caption, menu and ribbon, the menu, the picture
# and About dialogs from its keys; then the start-up error dialogs.

# vexel_main: the video client's main window, once shown.
vexel_main() { need_window "$1" "$2" MARVEX MARVEX 20; }

scene_vexel() {
  local main dlg menu
  make_home vexel Left=100 Top=100 Width=320 Height=240
  launch vexel "$BIN/vexel" 5
  vexel_main main vexel || return 1
  sleep 1
  shoot vexel "$main" --client 320 240 --mask-client

  # A right click on the picture opens the configuration dialog.
  click_in "$main" 160 120 3
  need_window dlg vexel_configuration '#32770' "Vexel Configuration" || return 1
  shoot vexel_configuration "$dlg"
  # Its mnemonics tick Caption bar, Menu bar and Ribbon; OK makes the main
  # window anew with them.
  keys alt+c alt+m alt+r
  shoot vexel_configuration_ticked "$dlg"
  close_dialog vexel_configuration "$dlg" Return
  sleep 0.5
  vexel_main main vexel_ribbon || return 1
  # The picture below caption, menu and ribbon: its 320 x 240 at the
  # bottom of the client area.
  shoot vexel_ribbon "$main" --mask "4 -244 -4 -4"

  # The "&Window" menu from its mnemonic.
  click_in "$main" 160 140
  keys alt+w
  if need_window menu vexel_menu '#32768'; then
    shoot vexel_menu "$menu"
    keys Escape Escape
    window_gone "$menu" 5 || fail "vexel_menu: Escape did not close the menu"
  fi

  keys ctrl+p
  if need_window dlg vexel_picture '#32770'; then
    shoot vexel_picture "$dlg"
    close_dialog vexel_picture "$dlg" Escape
  fi

  click_in "$main" 160 140
  keys F1
  if need_window dlg vexel_about '#32770' "About Vexel"; then
    shoot vexel_about "$dlg"
    close_dialog vexel_about "$dlg" Return
  fi
}

# The two errors a user meets first: no channel number (the video client
# started by hand) and a capture driver that is not there.
scene_vexel_errors() {
  local dlg
  make_home vexel_errors
  launch vexel_no_channel "$BIN/vexel"
  if need_window dlg vexel_no_channel '#32770'; then
    shoot vexel_no_channel "$dlg"
    close_dialog vexel_no_channel "$dlg" Return
  fi

  sed -i 's/^Driver32=.*/Driver32=NOSUCH32.DLL/' "$FOLDER/MARVEX.INI"
  launch vexel_no_driver "$BIN/vexel" 5
  if need_window dlg vexel_no_driver '#32770'; then
    shoot vexel_no_driver "$dlg"
    close_dialog vexel_no_driver "$dlg" Return
  fi
}
