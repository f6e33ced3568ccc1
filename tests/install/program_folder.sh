# Checks an installed program folder, for the install and package tests,
# which source this file and define fail() first.
#   check_program_folder FOLDER
# FOLDER must hold exactly the executable, its sound helper, the word files,
# the sounds and the default settings file (category 1, Animals; sound on).

program_folder_files=(quillow quillow-sound
                      animals.dat food.dat holidays.dat home.dat leisure.dat seasons.dat sports.dat weather.dat misc.dat
                      Nwin2.WAV Ywin1.WAV Ywin2.WAV End.WAV quillow.ini)

check_program_folder() {
  local folder=$1 actual wanted
  actual=$(cd "$folder" && ls -A | sort)
  wanted=$(printf '%s\n' "${program_folder_files[@]}" | sort)
  [[ "$actual" == "$wanted" ]] || fail "program folder holds"$'\n'"$actual"$'\n'"instead of"$'\n'"$wanted"
  cmp -s "$folder/quillow.ini" <(printf '[Category]\nFile= 1\n[Settings]\nPlaySound= 1\n') \
    || fail "$folder/quillow.ini is not the default settings file"
}
