#!/bin/sh
# Compares a rules file with its reference script for the country and every region the
# file names, 1990-2100, public and notable days (lines sorted: the order of two days on
# one date does not matter).
# Usage: west_compare.sh CC [TOOL]   e.g. west_compare.sh fr build/tools/kvp-holiday-rules
set -u
cc=$1
tool=${2:-build/tools/kvp-holiday-rules}
here=$(dirname "$0")
rules=$here/../../data/holidays/$cc.rules
ref=$here/${cc}_reference.py
country=$(awk '$1 == "country" { print $2 }' "$rules")
status=0
for region in $country $(awk '$1 == "region" { print $2 }' "$rules"); do
    "$tool" "$rules" "$region" 1990 2100 --all 2> /tmp/west_err.$$ | sort > /tmp/west_tool.$$
    if [ -s /tmp/west_err.$$ ]; then
        echo "== $region: the tool reports"
        cat /tmp/west_err.$$
        status=1
    fi
    python3 "$ref" "$region" 1990 2100 --all | sort > /tmp/west_ref.$$ || status=1
    if ! diff /tmp/west_ref.$$ /tmp/west_tool.$$ > /tmp/west_diff.$$; then
        echo "== $region: reference (<) and rules file (>) differ"
        head -20 /tmp/west_diff.$$
        status=1
    fi
done
rm -f /tmp/west_tool.$$ /tmp/west_ref.$$ /tmp/west_diff.$$ /tmp/west_err.$$
[ $status = 0 ] && echo "$cc: all regions agree, 1990-2100"
exit $status
