# Listora's scene: the station list editor started through the launcher,
# its grid loaded from the settings file, a cell's in-place editor, the band
# buttons, the about box and Save's message.

scene_listora() {
  local main dlg
  make_home listora
  launch listora "$BIN/telvana" listora
  need_window main listora TForm1 "Telvana - Listora" 20 || return 1
  shoot listora "$main"

  # Load (*.ini): the antenna band's stations fill the grid, which scrolls.
  click_client "$main" 365 279 317 68
  shoot listora_loaded "$main"

  # The second station's name cell, then F2: the in-place editor over it,
  # its caret after the text.
  click_client "$main" 365 279 60 57
  keys F2
  shoot listora_edit_cell "$main" --caret
  keys Escape

  # Cable: the radio buttons swap their marks.
  click_client "$main" 365 279 296 40
  shoot listora_cable "$main"

  click_client "$main" 365 279 317 132
  if need_window dlg listora_about TAbout "O programu..."; then
    shoot listora_about "$dlg"
    close_dialog listora_about "$dlg" Return
  fi

  # Save (*.ini) into the private settings file: "All definitions SAVED.".
  click_client "$main" 365 279 317 100
  if need_window dlg listora_saved '#32770'; then
    shoot listora_saved "$dlg"
    close_dialog listora_saved "$dlg" Return
  fi
}
