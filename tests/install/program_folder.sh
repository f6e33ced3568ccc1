# Checks an installed program folder, for the install and package tests,
# which source this file and define fail() first.
#   check_program_folder FOLDER LISTING
# LISTING is the program folder's listing that the build writes (packaging/
# program_folder.txt in the build folder): one name a line, the executable,
# its sound helper and the files that data/ puts beside them. FOLDER must
# hold exactly those names, and its quillow.ini must be the default settings
# file (category 1, Animals; sound on). Leaves the names in
# program_folder_files.

check_program_folder() {
  local folder=$1 listing=$2 actual wanted
  program_folder_files=()
  if [[ ! -s "$listing" ]]; then
    fail "the build wrote no program folder listing at $listing"
    return
  fi
  mapfile -t program_folder_files <"$listing"
  actual=$(cd "$folder" && ls -A | sort)
  wanted=$(printf '%s\n' "${program_folder_files[@]}" | sort)
  [[ "$actual" == "$wanted" ]] || fail "program folder holds"$'\n'"$actual"$'\n'"instead of"$'\n'"$wanted"
  cmp -s "$folder/quillow.ini" <(printf '[Category]\nFile= 1\n[Settings]\nPlaySound= 1\n') \
    || fail "$folder/quillow.ini is not the default settings file"
}
