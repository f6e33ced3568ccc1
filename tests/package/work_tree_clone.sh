# Sourced by the reproducibility checks of tests/package/.
#   work_tree_clone ROOT CLONE   clones the repository at ROOT into CLONE,
#                                with ROOT's work-tree changes not committed
#                                yet (new files, changed ones, removed ones),
#                                so that the second build is of the same tree
#                                as the first
work_tree_clone() {
  local root=$1 clone=$2
  git clone --quiet --no-hardlinks "$root" "$clone"
  (
    cd "$root"
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
      [[ -e "$file" || -L "$file" ]] && printf '%s\0' "$file"
    done | tar --null -T - -cf - | tar -xf - -C "$clone"
    git ls-files -z --deleted | (cd "$clone" && xargs -0 -r rm -f --)
  )
}
