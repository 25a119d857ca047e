#!/bin/sh
# Compares what kvp-holiday-rules gives every region of a rules file, year by year, with
# the country's reference script; prints the differences, exits 1 when there are any or
# when the tool reports a line it cannot read.
# Usage: tools/holiday-check/compare.sh TOOL CC [FIRST LAST] [--all]
tool=$1 cc=$2 first=${3:-1990} last=${4:-2100} all=$5
dir=$(dirname "$0")
rules="$dir/../../data/holidays/$cc.rules"
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
regions=$(echo "$cc" | tr a-z A-Z; sed -n 's/^region \([^ ]*\).*/\1/p' "$rules")
# Years before the file's first year have no holidays: compared from that year on.
since=$(sed -n 's/^data-from \([0-9]*\).*/\1/p' "$rules")
if [ -n "$since" ] && [ "$since" -gt "$first" ]; then first=$since; fi
status=0
for region in $regions; do
    "$tool" "$rules" "$region" "$first" "$last" $all > "$work/out" || status=1
    sort "$work/out" > "$work/tool"
    python3 "$dir/${cc}_reference.py" "$region" "$first" "$last" $all | sort > "$work/ref"
    if ! diff "$work/ref" "$work/tool" > "$work/diff"; then
        echo "== $region (< reference, > rules file)"; cat "$work/diff"; status=1
    else
        echo "== $region: $(wc -l < "$work/ref") days agree"
    fi
done
exit $status
