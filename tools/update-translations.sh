#!/usr/bin/env bash
# Brings the translation catalogues up to date with the sources and lists what is left to translate.
#   tools/update-translations.sh           update resources/translations/*.ts, then report
#   tools/update-translations.sh --check   report only; exit status 1 while anything is unfinished or
#                                          the catalogue checks of tst_languageSupport (typography, sentence
#                                          ends, Japanese glue, tool tips, controls named by their labels,
#                                          English case, one word for one thing, messages of one kind alike)
#                                          find a fault in a built tree
# English is the source language: its catalogue takes each source text as its translation, except
# where a text is a key that the English catalogue spells out (those are kept as they are).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
catalogues=(resources/translations/zyx_en.ts resources/translations/zyx_de.ts
            resources/translations/zyx_fr.ts resources/translations/zyx_ja.ts)
# Every folder that holds program sources; tests and generated files stay out.
sources=(RorezaVuzar modules platform installer zorozor)

if [[ "${1:-}" != "--check" ]]; then
  for ts in "${catalogues[@]}"; do
    lupdate -silent -no-obsolete -locations none -extensions cpp,h,ui "${sources[@]}" -ts "$ts"
  done
fi

status=0
python3 - "$@" "${catalogues[@]}" <<'PY' || status=$?
import sys, xml.etree.ElementTree as ET
args = [a for a in sys.argv[1:] if a != "--check"]
check = "--check" in sys.argv[1:]
left = 0
for path in args:
    tree = ET.parse(path)
    english = path.endswith("zyx_en.ts")
    changed = False
    open_items = []
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            t = message.find("translation")
            source = message.findtext("source") or ""
            forms = t.findall("numerusform") if t is not None else []
            text_missing = (any(not (f.text or "").strip() for f in forms) if forms
                            else not (t is None or (t.text or "").strip()))
            unfinished = t is None or t.get("type") == "unfinished" or text_missing
            if not unfinished:
                continue
            # Counted texts need their forms written, in English too ("%n hour", "%n hours").
            if english and not check and not forms:
                # English: the source text is the translation.
                t.text = source
                t.attrib.pop("type", None)
                changed = True
                continue
            open_items.append(f"  [{name}] {source}")
    # Every catalogue is written back in one layout, so that a second run changes nothing.
    if changed or not check:
        tree.write(path, encoding="utf-8", xml_declaration=True)
        # lupdate's own layout, so the next run changes nothing.
        text = open(path, encoding="utf-8").read().replace("<?xml version='1.0' encoding='utf-8'?>",
                                                           '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>')
        open(path, "w", encoding="utf-8").write(text + ("" if text.endswith("\n") else "\n"))
    print(f"{path}: {len(open_items)} unfinished")
    for item in open_items:
        print(item)
    left += len(open_items)
sys.exit(1 if check and left else 0)
PY

# The catalogue checks the test program holds, run on the catalogues as they stand.
if [[ "${1:-}" == "--check" ]]; then
  test=${ZYX_BUILD_DIR:-$here/build}/bin/tst_languageSupport
  if [[ -x "$test" ]]; then
    ZYX_TEST_SOURCE_DIR="$here" QT_QPA_PLATFORM=offscreen ZOX2_HOME=$(mktemp -d) "$test" -silent \
      typographyOfEveryEntry sentencesKeepTheirEnd messagesAreSentences toolTipsCarryNoMenuMarks \
      quotedControlsGoByTheirLabels englishCaseOfEveryControl oneWordForOneThing messagesOfOneKindAlike || status=1
  else
    echo "no $test: build it for the typography, sentence, glue and tool-tip checks"
  fi
fi
exit $status
