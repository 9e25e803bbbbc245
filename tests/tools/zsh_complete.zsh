# zsh -f zsh_complete.zsh DIR WORDS: the matches that zsh's own completion
# offers for WORDS typed at an interactive prompt (a pty), with DIR in
# fpath; one a line. Used by completion_test.py.
#
# compadd is wrapped to print each match it adds, and TAB runs a widget
# that completes and then prints a marker: everything up to the marker's
# output is the completion's, however slow a loaded machine makes it, and
# nothing is typed ahead of it.
zmodload zsh/zpty || exit 2
zpty z zsh -f -i
zpty -w z "PS1='' PROMPT='' RPROMPT=''; fpath=(${1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w z "compadd() { local -a __hits; builtin compadd -A __hits \"\$@\"; (( \$#__hits )) && print -r -l -- \"MATCH:\"\${^__hits}; builtin compadd \"\$@\" }"
zpty -w z "complete-then-mark() { zle complete-word; print -r -- DONE-\$((6 * 7)) }; zle -N complete-then-mark"
zpty -w z "zstyle ':completion:*' list-prompt ''; zstyle ':completion:*' menu no; LISTMAX=10000; bindkey '^I' complete-then-mark"
zpty -w z "print READY-\$((6 * 7))"
zpty -r z line '*READY-42*' >/dev/null || exit 2
zpty -n -w z "$2"$'\t'
zpty -r z output '*DONE-42*' || exit 2
zpty -d z
print -r -- "$output" | tr -d '\r' | grep -ao 'MATCH:[^ ]*' | sed 's/^MATCH://' | sort -u
