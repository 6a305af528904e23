#!/usr/bin/env python3
"""Writes data/VLTB.TXT, the scoring tables of the sample installation.

DEMONSTRATION DATA, NOT CLINICAL NORMS. The keying below follows what each item of
data/items/English.tsv says; the percentile curves are smooth made-up norms. Run it after
changing the keying or the norms and commit both files:  python3 data/tools/make_vltb.py
"""
import math
import re
import os

# Per scale: item + the answer that earns points (T = True, F = False) + points when not 1.
KEYS = {
    1: "1F 6F 10F 15F 16T 21T 26T 30F 35F 40F 43T 49T 50F 55T 59F 64T 67F 71T 76T 80F 85F "
       "88T 92F 97T 102F",  # TRUTHFULNESS: denying common faults, claiming perfection
    2: "2T 8T2 11T 17F 22T2 27T2 31T2 36T2 41T2 48T2 51F 56T 62F 68T 74F 79T 81T2 86T 91T "
       "96T2 101T",  # ALCOHOL
    3: "4T 13T 20T 29T2 37T 44T 53T2 61F 70T2 75T 83T 95T2 100T",  # AGGRESSIVITY
    4: "3T 7T2 12T2 18T2 23T2 28T 34T2 38T 42F 47T2 52T 57T 63T2 69F 72T2 78T 84T 89T2 94F "
       "98T2",  # DRUGS
    5: "5F 14T 19F 25T2 32T 39F 46F 54T2 60F 66T2 73T2 82T 87F 93T2 99F",  # RESISTANCE
}
# Structured interview: item -> (scale, points of answers 1..4, report lines of answers 1..4).
INTERVIEW = {
    143: (0, [0, 0, 0, 0], ["Testing is routine (program, job or court process).",
                            "Referred after a problem involving alcohol or drugs.",
                            "Referred after a fight, a threat or another violent incident.",
                            "Answer 4 recorded; this item offers three statements."]),
    144: (2, [3, 2, 0, 0], ["Drinks nearly every day and is often drunk.",
                            "Drinks most weekends and is drunk at times.",
                            "Drinks now and then, rarely more than two drinks.",
                            "Does not drink, or drinks only on special occasions."]),
    145: (2, [3, 2, 1, 0], ["Repeated legal, family or job problems from drinking.",
                            "One serious problem caused by drinking.",
                            "A few minor problems caused by drinking.",
                            "Drinking has never caused a problem."]),
    146: (4, [3, 2, 1, 0], ["Uses drugs daily or nearly daily.",
                            "Uses drugs every week or two.",
                            "Has used drugs, but not in the past year.",
                            "Has never used illegal drugs or misused medicine."]),
    147: (4, [3, 2, 1, 0], ["Repeated legal, family or job problems from drug use.",
                            "One serious problem caused by drug use.",
                            "A few minor problems caused by drug use.",
                            "Drug use has never caused a problem, or uses no drugs."]),
    148: (3, [3, 2, 1, 0], ["Loses control when angry; hurts people or breaks things.",
                            "Shouts at, threatens or pushes people when angry.",
                            "Gets angry but keeps it to words.",
                            "Stays calm and talks things out."]),
    149: (5, [0, 1, 2, 0], ["Welcomes help and will take part.",
                            "Will take part only because required to.",
                            "Denies needing help; will not take part.",
                            "Answer 4 recorded; this item offers three statements."]),
    150: (5, [3, 2, 0, 0], ["Repeatedly broke court orders or supervision rules.",
                            "Broke a court order or supervision rule once.",
                            "Has been under court supervision and kept the rules.",
                            "Has never been under court supervision."]),
    151: (1, [2, 1, 0, 0], ["Says some answers make client look better than true.",
                            "Says client left out a few things.",
                            "Answered honestly; unsure about some items.",
                            "Answered every item openly and honestly."]),
    152: (3, [0, 0, 1, 0], ["Others say client stays calm and avoids fights.",
                            "Others say client seldom or never drinks.",
                            "Others say client has a bad temper.",
                            "Others have no serious worries about client."]),
    153: (0, [0, 0, 0, 0], ["Not coping with stress; feels like giving up.",
                            "Barely coping with stress; wants help.",
                            "Coping with stress, with some bad days.",
                            "Coping well with stress."]),
}
# Significant items in report order: 10 ALCOHOL, 10 DRUGS, 3 AGGRESSIVITY, 5 RESISTANCE.
# The report prints them in two 36-column panels, so each text stays within 34 characters.
SIGNIFICANT = [
    (8, "Morning drink to steady nerves"), (11, "Family complains of drinking"),
    (22, "Drove after drinking too much"), (27, "Missed work due to drinking"),
    (31, "Unable to cut down drinking"), (36, "Increased tolerance to alcohol"),
    (41, "Legal trouble from drinking"), (48, "Shakes after stopping drinking"),
    (81, "Arrested for drunk driving"), (96, "Blackouts after drinking"),
    (7, "Used cocaine, crack or heroin"), (12, "Unprescribed pills to get high"),
    (18, "Uses drugs to get through day"), (23, "Arrested for drug possession"),
    (34, "Has injected drugs"), (47, "Withdrawal symptoms from drugs"),
    (63, "Drugs hurt family or job"), (72, "Stole or traded to get drugs"),
    (89, "Overdose or ER visit for drugs"), (98, "Drug use at work or driving"),
    (29, "Arrested for assault/fighting"), (53, "Injured someone (needed care)"),
    (70, "Used a weapon against someone"),
    (25, "Left treatment before the end"), (54, "Defies court/employer orders"),
    (66, "Lied to counselor or officer"), (73, "Broke probation or court order"),
    (93, "Refused judge/supervisor orders"),
]
# Escalation items: 1-9 ALCOHOL, 10-13 AGGRESSIVITY, 14-23 DRUGS, 24-28 RESISTANCE; 29-30 unused.
ESCALATION = [8, 22, 27, 31, 36, 41, 48, 81, 96,
              29, 53, 70, 95,
              7, 12, 18, 23, 34, 47, 63, 72, 89, 98,
              25, 54, 66, 73, 93,
              144, 146]
# Truthfulness corrections, rows 1-5, for scales 2..6. Stress coping is a coping ratio (high is
# good), so a guarded truthfulness score lowers it.
CORRECTIONS = {2: [1, 2, 3, 4, 5], 3: [1, 1, 2, 3, 3], 4: [1, 2, 3, 4, 5],
               5: [1, 2, 2, 3, 3], 6: [-5, -10, -15, -20, -20]}


def rising(n, k):
    """Percentiles of raw scores 1..n: a saturating curve, strictly made up."""
    out, last = [], 0
    for r in range(1, n + 1):
        p = max(last, min(99, max(1, round(99 * (1 - math.exp(-r / k))))))
        out.append(p)
        last = p
    return out


def logistic(n, centre, spread):
    out, last = [], 0
    for r in range(1, n + 1):
        p = max(last, min(99, max(1, round(99 / (1 + math.exp(-(r - centre) / spread))))))
        out.append(p)
        last = p
    return out


# (sex, scale) -> percentiles of raw 1..N
PERCENTILES = {
    (1, 1): logistic(27, 7.0, 1.8), (2, 1): logistic(27, 7.5, 1.8),
    (1, 2): rising(40, 7.0), (2, 2): rising(40, 6.0),
    (1, 3): rising(30, 4.5), (2, 3): rising(30, 4.0),
    (1, 4): rising(40, 6.0), (2, 4): rising(40, 5.5),
    (1, 5): rising(36, 5.0), (2, 5): rising(36, 5.0),
}
# Stress coping = 60 x coping answers / stress-sign answers, 15 (worst) to 240 (best).
STRESS_THRESHOLDS = [0] + list(range(15, 241, 5))


def stress_percentiles():
    out = []
    for k in range(46):
        lo, hi = STRESS_THRESHOLDS[k], STRESS_THRESHOLDS[k + 1]
        p = 99 if k == 0 else round(99 / (1 + math.exp(((lo + hi) / 2 - 70) / 22)))
        out.append(min(99, max(1, p)))
    return out


def parse_keys(keying):
    for tok in keying.split():
        item, letter, points = re.fullmatch(r"(\d+)([TF])(\d?)", tok).groups()
        yield int(item), 1 if letter == "T" else 2, int(points or 1)


def build():
    scale_items = {s: [] for s in range(1, 6)}
    key1 = {a: ["0"] * 50 for a in (0, 1, 2)}
    key2 = {a: ["0"] * 52 for a in (0, 1, 2)}
    key3 = {a: ["0"] * 11 for a in range(5)}
    seen = {}
    for s, keying in KEYS.items():
        for item, answer, points in parse_keys(keying):
            assert item not in seen, item
            seen[item] = s
            scale_items[s].append(item)
            key, pos = (key1, item) if item <= 50 else (key2, item - 50)
            key[answer][pos - 1] = str(points)
    for item, (s, points, _) in INTERVIEW.items():
        for a in range(1, 5):
            key3[a][item - 143] = str(points[a - 1])
        if s:
            scale_items[s].append(item)
    for s in scale_items:
        scale_items[s].sort()
        assert len(scale_items[s]) <= 40
    listed = {i for items in scale_items.values() for i in items}
    assert all(i in listed for i, _ in SIGNIFICANT) and all(i in listed for i in ESCALATION)
    assert len(SIGNIFICANT) == 28 and len(ESCALATION) == 30

    L = []
    groups = [SIGNIFICANT[0:10], SIGNIFICANT[10:20], SIGNIFICANT[20:23], SIGNIFICANT[23:28]]
    for g in groups:
        L.append(", ".join(str(i) for i, _ in g))
    for i, text in SIGNIFICANT:
        line = "%d. %s" % (i, text)
        assert len(line) <= 35, line
        L.append(line)
    L.append("DEMONSTRATION DATA, NOT CLINICAL NORMS. Veltrane sample scoring tables.")
    for item in range(143, 154):
        for text in INTERVIEW[item][2]:
            line = "%d. %s" % (item, text)
            assert len(line) <= 72, line
            L.append(line)
    for key in (key1, key2):
        for a in (0, 1, 2):
            L.append('"%s"' % "".join(key[a]))
    for a in range(5):
        L.append('"%s"' % "".join(key3[a]))
    for sex in (1, 2):
        for s in range(1, 6):
            p = PERCENTILES[(sex, s)]
            assert len(p) <= 40
            L.append(str(len(p)))
            for i in range(0, len(p), 10):
                L.append(", ".join(str(x) for x in p[i:i + 10]))
    sp = stress_percentiles()
    assert len(STRESS_THRESHOLDS) == 47 and len(sp) == 46
    for i in range(0, 47, 10):
        L.append(", ".join(str(x) for x in STRESS_THRESHOLDS[i:i + 10]))
    for i in range(0, 46, 10):
        L.append(", ".join(str(x) for x in sp[i:i + 10]))
    for s in range(1, 6):
        L.append(str(len(scale_items[s])))
        L.append(", ".join(str(i) for i in scale_items[s]))
    for s in range(2, 7):
        L.append(", ".join(str(x) for x in CORRECTIONS[s]))
    for i in range(0, 30, 10):
        L.append(", ".join(str(x) for x in ESCALATION[i:i + 10]))
    return L


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "VLTB.TXT")
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(build()) + "\n")
