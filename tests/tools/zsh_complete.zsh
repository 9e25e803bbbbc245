# zsh -f zsh_complete.zsh DIR WORDS: the matches that zsh's own completion
# offers for WORDS typed at an interactive prompt (a pty), with DIR in
# fpath; one a line. Used by completion_test.py.
zmodload zsh/zpty || exit 2
zpty z zsh -f -i
zpty -w z "PS1='' PROMPT='' RPROMPT=''; fpath=(${1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w z "compadd() { local -a __hits; builtin compadd -A __hits \"\$@\"; (( \$#__hits )) && print -r -l -- \"MATCH:\"\${^__hits}; builtin compadd \"\$@\" }"
zpty -w z "zstyle ':completion:*' list-prompt ''; zstyle ':completion:*' menu no; bindkey '^I' complete-word"
zpty -w z "print READY"
zpty -r z line '*READY*' >/dev/null
zpty -n -w z "$2"$'\t'
output=
while zpty -r -t z chunk; do output+=$chunk; done
sleep 1
while zpty -r -t z chunk; do output+=$chunk; done
zpty -d z
print -r -- "$output" | tr -d '\r' | grep -ao 'MATCH:[^ ]*' | sed 's/^MATCH://' | sort -u
