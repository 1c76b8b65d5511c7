#!/bin/sh
# The console probe on piped input: the replies echoed so that stdout reads as the screen,
# no screen clearing, and a quiet end with status 0 when the input ends.
probe=$1
fail=0
check() {  # name, input (printf format), expected output (printf format)
    actual=$(printf "$2" | "$probe"; echo "status $?")
    expected=$(printf "$3"; echo "status 0")
    if [ "$actual" != "$expected" ]; then
        echo "FAIL $1"; printf '%s\n' "--- expected" "$expected" "--- actual" "$actual"
        fail=1
    fi
}
check "end of input at a prompt" "" "NUMBER? "
check "end of input after a refusal" "z\n" "NUMBER? z\n\nRedo from start\n? "
check "end of input at a key wait" "3\nok\n" "NUMBER? 3\nVALUE= 3 \nTEXT ? ok\nTEXT=[ok]\nKEY\n"
check "quit at a key wait" "3\nok\nq" "NUMBER? 3\nVALUE= 3 \nTEXT ? ok\nTEXT=[ok]\nKEY\nCODE= 113 \n"
check "a last line without newline" "3" "NUMBER? 3\nVALUE= 3 \nTEXT ? "
# Output to a reader that has gone away ends the program quietly too.
yes 1 | head -c 100000 | "$probe" | head -c 10 >/dev/null
status=$?
[ $status -eq 0 ] || { echo "FAIL closed output: status $status"; fail=1; }
exit $fail
