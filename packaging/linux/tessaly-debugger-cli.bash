# bash completion for tessaly-debugger-cli: its options, folders after those that take one, and
# files after --export-catalogue.
_tessaly_debugger_cli() {
  local cur prev words cword split
  _init_completion -s || return
  case $prev in
    --viewer-dir | --save-dir | --game-dir)
      _filedir -d
      return
      ;;
    --export-catalogue)
      _filedir
      return
      ;;
  esac
  $split && return
  # The program takes no other arguments.
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '--viewer-dir --save-dir --game-dir --details --json
      --find-saves --export-catalogue --version --help' -- "$cur"))
  fi
} && complete -F _tessaly_debugger_cli tessaly-debugger-cli
