# The panel's scene: Marvex started through the launcher (it starts Vexel),
# then its windows one by one, opened with the panel's keys and its menu as a
# user opens them. The live picture inside the frame and its copy in the
# clipboard viewer are painted flat.

# A few colour presets, more than the list shows at once, so it scrolls.
write_presets() {
  local name i=0
  for name in Evening Morning Sport Cinema Cartoon News Night Vivid Soft Warm Cold Studio; do
    printf '%s,%d,%d,%d\r\n' "$name" $((80 + i * 5)) $((90 + i * 3)) $((100 + i * 2))
    i=$((i + 1))
  done >"$FOLDER/Marvex.pre"
}

# The panel's popup menu, from a right click on the frame's left edge.
open_panel_menu() {
  click_in "$frame" 4 130 3
  local menu
  need_window menu "$1" '#32768' || return 1
  MENU=$menu
}

# Keys go to the panel after a click on its left edge (a click on its
# surface elsewhere drags it).
focus_panel() { click_in "$panel" 3 40; park; }



scene_marvex() {
  local panel frame dlg
  make_home marvex PanelLeft=348 PanelTop=420 Width=320 Height=240 Design=0 CurChannel=1
  write_presets
  launch marvex "$BIN/telvana"
  need_window panel marvex TForm1 Telvana 20 || return 1
  need_window frame marvex TForm7 Form7 20 || return 1
  sleep 1.5  # the picture values arrive, the sliders take them

  local live="9 11 -10 -11"  # inside the frame's ring of pieces
  shoot panel "$panel"
  shoot frame "$frame" --mask "$live"

  if open_panel_menu panel_menu; then
    shoot panel_menu "$MENU"
    close_dialog panel_menu "$MENU" Escape
  fi

  focus_panel
  keys p
  if need_window dlg presets TForm4 "Color Presets..."; then
    shoot presets "$dlg" --caret
    # A preset picked in the list, then a new name typed into the name field.
    click_client "$dlg" 258 289 60 172
    shoot presets_list "$dlg"
    # End: the last preset, the list scrolled down to it.
    keys End
    shoot presets_list_end "$dlg"
    click_client "$dlg" 258 289 40 98
    type_text "Late film"
    shoot presets_edit "$dlg" --caret
    close_dialog presets "$dlg" Escape
  fi

  focus_panel
  keys s
  if need_window dlg tvsize TForm5 "Size of TV-Window (4:3)..."; then
    shoot tvsize "$dlg"
    close_dialog tvsize "$dlg" Escape
  fi

  focus_panel
  keys F1
  if need_window dlg quickhelp TForm2 "Quick Help..."; then
    shoot quickhelp "$dlg" --caret
    close_dialog quickhelp "$dlg" Escape
  fi

  focus_panel
  keys period
  if need_window dlg quick_channel TForm3; then
    shoot quick_channel "$dlg" --caret
    # No cancel button: Enter takes the channel it shows, the current one.
    close_dialog quick_channel "$dlg" Return
  fi

  # The menu's last item but one is "Choose &TV-Design", the last "&About...".
  if open_panel_menu design; then
    keys Up Up Return
    if need_window dlg design TForm8 "Design..."; then
      shoot design "$dlg"
      close_dialog design "$dlg" Escape
    fi
  fi
  if open_panel_menu about; then
    keys Up Return
    if need_window dlg about TForm6 "About..."; then
      # The release label names the build's revision.
      shoot about "$dlg" --client 278 278 --mask "76 104 272 120"
      # The terms memo scrolled to its end with Ctrl+End, its caret there.
      click_client "$dlg" 278 278 100 180
      keys ctrl+End
      shoot about_memo_end "$dlg" --caret --client 278 278 --mask "76 104 272 120"
      close_dialog about "$dlg" Escape
    fi
  fi

  # Ctrl+Ins: the snapshot goes to the clipboard and the viewer shows it.
  focus_panel
  keys ctrl+Insert
  if need_window dlg clipboard_viewer TForm9 "Clipboard Viewer"; then
    # A click on its lower edge, below the panel, raises it where a window
    # manager has put it behind the frame.
    sleep 0.5
    click_in "$dlg" 160 -8
    shoot clipboard_viewer "$dlg" --client 320 240 --mask-client
  fi
}
