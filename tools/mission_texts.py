"""The ten mission texts of a level in the game's six languages, written from
per-language phrase templates and the facts of that level (counts and the
compass directions of its places), with each language's number agreement.

The missions, in order:
 1 open the gate            2 defeat the first band (with the soldiers)
 3 reach the camp           4 hunt some of the deer
 5 take the horse to the river
 6 defeat a second band     7 find a guide
 8 pull the wagon to the camp
 9 rest by the campfire    10 defeat the last enemies (the level ends)
"""

import math
from dataclasses import dataclass

# Compass points clockwise from north; north is +z, east is +x.
DIRECTIONS = ["N", "NE", "E", "SE", "S", "SW", "W", "NW"]


def direction(position):
    """The compass point of a place seen from the hero's start at the origin."""
    x, z = position[0], position[2]
    angle = math.degrees(math.atan2(x, z)) % 360
    return DIRECTIONS[round(angle / 45) % 8]


@dataclass
class MissionFacts:
    gate: str          # compass point of the gate
    camp: str          # of the camp
    wagon: str         # of the wagon
    campfire: str      # of the first campfire
    soldiers: int      # allied soldiers of the level
    first_band: int    # enemies of mission 2
    second_band: int   # enemies of mission 6
    last_band: int     # enemies of mission 10
    deer: int          # deer of the level
    hunt: int          # deer to hunt in mission 4
    guides: int        # guides of the level (1 or 2)


def arabic_digits(n):
    return str(n).translate(str.maketrans("0123456789", "٠١٢٣٤٥٦٧٨٩"))


def urdu_digits(n):
    return str(n).translate(str.maketrans("0123456789", "۰۱۲۳۴۵۶۷۸۹"))


# --- Turkish: a noun after a number stays singular. ---------------------------

TR_AT = {"N": "kuzeydeki", "NE": "kuzeydoğudaki", "E": "doğudaki", "SE": "güneydoğudaki",
         "S": "güneydeki", "SW": "güneybatıdaki", "W": "batıdaki", "NW": "kuzeybatıdaki"}


def capital(text):
    # The direction words start with k, d, g or b: no dotted/dotless i to mind.
    return text[0].upper() + text[1:]


def tr_count(n):
    return "bir" if n == 1 else str(n)


def turkish(f):
    with_soldiers = "Askerinle" if f.soldiers == 1 else f"{f.soldiers} askerinle"
    hunt = "birini" if f.hunt == 1 else f"{f.hunt} tanesini"
    guide = "Rehberi bul" if f.guides == 1 else "İki rehberden birini bul"
    last = "Son düşmanı" if f.last_band == 1 else f"Son {f.last_band} düşmanı"
    return [
        f"{capital(TR_AT[f.gate])} kapıyı aç.",
        f"{with_soldiers} birlikte {tr_count(f.first_band)} düşmanı yen.",
        f"{capital(TR_AT[f.camp])} kampa ulaş.",
        f"Bu topraklarda {f.deer} geyik var; {hunt} avla.",
        "Atını kuzeydeki nehre götür.",
        f"{capital(tr_count(f.second_band))} düşman daha yen.",
        f"{guide} ve onunla yürü.",
        f"{capital(TR_AT[f.wagon])} arabayı kampa çek.",
        f"{capital(TR_AT[f.campfire])} kamp ateşinin başında dinlen.",
        f"{last} yen ve bölümü bitir.",
    ]


# --- English -----------------------------------------------------------------

EN_POINT = {"N": "north", "NE": "north-east", "E": "east", "SE": "south-east",
            "S": "south", "SW": "south-west", "W": "west", "NW": "north-west"}


def en_enemies(n):
    return "one enemy" if n == 1 else f"{n} enemies"


def english(f):
    with_soldiers = "With your soldier" if f.soldiers == 1 else f"With your {f.soldiers} soldiers"
    hunt = "one" if f.hunt == 1 else str(f.hunt)
    herd = "There is one deer here: hunt it." if f.deer == 1 else \
        f"There are {f.deer} deer here: hunt {hunt} of them."
    more = "one more enemy" if f.second_band == 1 else f"{f.second_band} more enemies"
    guide = "the guide" if f.guides == 1 else "one of the two guides"
    last = "the last enemy" if f.last_band == 1 else f"the last {f.last_band} enemies"
    return [
        f"Open the gate to the {EN_POINT[f.gate]}.",
        f"{with_soldiers}, defeat {en_enemies(f.first_band)}.",
        f"Reach the camp to the {EN_POINT[f.camp]}.",
        herd,
        "Take your horse to the river in the north.",
        f"Defeat {more}.",
        f"Find {guide} and walk with him.",
        f"Pull the wagon from the {EN_POINT[f.wagon]} to the camp.",
        f"Rest by the campfire to the {EN_POINT[f.campfire]}.",
        f"Defeat {last} to finish the level.",
    ]


# --- Spanish -----------------------------------------------------------------

ES_POINT = {"N": "norte", "NE": "noreste", "E": "este", "SE": "sureste",
            "S": "sur", "SW": "suroeste", "W": "oeste", "NW": "noroeste"}


def es_enemies(n):
    return "un enemigo" if n == 1 else f"{n} enemigos"


def es_deer(n):
    return "un ciervo" if n == 1 else f"{n} ciervos"


def spanish(f):
    with_soldiers = "Con tu soldado" if f.soldiers == 1 else f"Con tus {f.soldiers} soldados"
    hunt = "uno" if f.hunt == 1 else str(f.hunt)
    guide = "al guía" if f.guides == 1 else "a uno de los dos guías"
    last = ("al último enemigo" if f.last_band == 1
            else f"a los últimos {f.last_band} enemigos")
    return [
        f"Abre la puerta del {ES_POINT[f.gate]}.",
        f"{with_soldiers}, derrota a {es_enemies(f.first_band)}.",
        f"Llega al campamento del {ES_POINT[f.camp]}.",
        f"Aquí {'pasta' if f.deer == 1 else 'pastan'} {es_deer(f.deer)}: caza {hunt} de ellos.",
        "Lleva tu caballo al río del norte.",
        f"Derrota a {es_enemies(f.second_band)} más.",
        f"Encuentra {guide} y camina con él.",
        f"Arrastra el carro del {ES_POINT[f.wagon]} hasta el campamento.",
        f"Descansa junto a la hoguera del {ES_POINT[f.campfire]}.",
        f"Derrota {last} para terminar el nivel.",
    ]


# --- Russian: one / few / many, and the case each phrase governs. -------------

RU_AT = {"N": "на севере", "NE": "на северо-востоке", "E": "на востоке", "SE": "на юго-востоке",
         "S": "на юге", "SW": "на юго-западе", "W": "на западе", "NW": "на северо-западе"}
RU_FROM = {"N": "с севера", "NE": "с северо-востока", "E": "с востока", "SE": "с юго-востока",
           "S": "с юга", "SW": "с юго-запада", "W": "с запада", "NW": "с северо-запада"}


def ru_plural(n, one, few, many):
    """The noun form a numeral in the nominative takes: 1, 21 … one; 2–4, 22–24 … few; else many."""
    if n % 10 == 1 and n % 100 != 11:
        return one
    if 2 <= n % 10 <= 4 and not 12 <= n % 100 <= 14:
        return few
    return many


def ru_with(n, singular, plural):
    """After "с" (instrumental): 1, 21 … take the singular, every other number the plural."""
    if n == 1:
        return f"одним {singular}"
    return f"{n} {singular if n % 10 == 1 and n % 100 != 11 else plural}"


def russian(f):
    with_soldiers = ("Вместе со своим воином" if f.soldiers == 1
                     else f"Вместе со своими {ru_with(f.soldiers, 'воином', 'воинами')}")
    herd = f"{f.deer} {ru_plural(f.deer, 'олень', 'оленя', 'оленей')}"
    graze = ru_plural(f.deer, "пасётся", "пасутся", "пасутся")
    hunt = "одного" if f.hunt == 1 else str(f.hunt)
    guide = "проводника" if f.guides == 1 else "одного из двух проводников"
    return [
        f"Открой ворота {RU_AT[f.gate]}.",
        f"{with_soldiers} справься с {ru_with(f.first_band, 'врагом', 'врагами')}.",
        f"Доберись до лагеря {RU_AT[f.camp]}.",
        f"Здесь {graze} {herd}: добудь {hunt} из них.",
        "Приведи коня к реке на севере.",
        f"Справься ещё с {ru_with(f.second_band, 'врагом', 'врагами')}.",
        f"Найди {guide} и иди с ним.",
        f"Дотащи повозку {RU_FROM[f.wagon]} до лагеря.",
        f"Отдохни у костра {RU_AT[f.campfire]}.",
        f"Заверши уровень: справься ещё с {ru_with(f.last_band, 'врагом', 'врагами')}.",
    ]


# --- Arabic: 1 and 2 name the noun (with "one" / the dual), 3–10 take the
# plural, 11–99 the singular in the accusative. --------------------------------

AR_POINT = {"N": "الشمال", "NE": "الشمال الشرقي", "E": "الشرق", "SE": "الجنوب الشرقي",
            "S": "الجنوب", "SW": "الجنوب الغربي", "W": "الغرب", "NW": "الشمال الغربي"}


def ar_count(n, one, two, plural, tamyiz):
    if n == 1:
        return one
    if n == 2:
        return two
    if n <= 10:
        return f"{arabic_digits(n)} {plural}"
    return f"{arabic_digits(n)} {tamyiz}"


def ar_enemies_acc(n):
    return ar_count(n, "عدوًّا واحدًا", "عدوَّين", "أعداء", "عدوًّا")


def ar_enemies_nom(n):
    return ar_count(n, "عدوٌّ واحد", "عدوَّان", "أعداء", "عدوًّا")


def arabic(f):
    soldiers = ar_count(f.soldiers, "جنديٌّ واحد", "جنديَّان", "جنود", "جنديًّا")
    herd = ar_count(f.deer, "غزالٌ واحد", "غزالان", "غزلان", "غزالًا")
    hunt = {1: "واحدًا", 2: "اثنين"}.get(f.hunt, arabic_digits(f.hunt))
    guide = "الدليل" if f.guides == 1 else "أحد الدليلَين"
    them = {1: "اهزمه", 2: "اهزمهما"}.get(f.last_band, "اهزمهم")
    return [
        f"افتح البوابة في جهة {AR_POINT[f.gate]}.",
        f"معك {soldiers}. اهزم {ar_enemies_acc(f.first_band)}.",
        f"اذهب إلى المخيم في جهة {AR_POINT[f.camp]}.",
        f"في هذه الأرض {herd}: اصطد {hunt} منها.",
        "خذ حصانك إلى النهر في الشمال.",
        f"ما زال هناك أعداء: اهزم {ar_enemies_acc(f.second_band)}.",
        f"ابحث عن {guide} وامشِ معه.",
        f"اسحب العربة من جهة {AR_POINT[f.wagon]} إلى المخيم.",
        f"استرح عند نار المخيم في جهة {AR_POINT[f.campfire]}.",
        f"بقي {ar_enemies_nom(f.last_band)}: {them} لتنهي المرحلة.",
    ]


# --- Urdu: plural nouns before "کو" / "کے ساتھ" take the oblique "-وں". --------

UR_POINT = {"N": "شمال", "NE": "شمال مشرق", "E": "مشرق", "SE": "جنوب مشرق",
            "S": "جنوب", "SW": "جنوب مغرب", "W": "مغرب", "NW": "شمال مغرب"}


def ur_enemies(n):
    return "ایک دشمن" if n == 1 else f"{urdu_digits(n)} دشمنوں"


def urdu(f):
    with_soldiers = ("اپنے سپاہی کے ساتھ" if f.soldiers == 1
                     else f"اپنے {urdu_digits(f.soldiers)} سپاہیوں کے ساتھ")
    hunt = "ایک" if f.hunt == 1 else urdu_digits(f.hunt)
    guide = "رہنما کو" if f.guides == 1 else "دو رہنماؤں میں سے ایک کو"
    last = "آخری دشمن" if f.last_band == 1 else f"آخری {urdu_digits(f.last_band)} دشمنوں"
    return [
        f"{UR_POINT[f.gate]} میں دروازہ کھولو۔",
        f"{with_soldiers} {ur_enemies(f.first_band)} کو شکست دو۔",
        f"{UR_POINT[f.camp]} میں خیمہ گاہ تک پہنچو۔",
        f"یہاں {urdu_digits(f.deer)} ہرن {'ہے' if f.deer == 1 else 'ہیں'}، ان میں سے {hunt} کا شکار کرو۔",
        "اپنے گھوڑے کو شمال میں دریا تک لے جاؤ۔",
        f"مزید {ur_enemies(f.second_band)} کو شکست دو۔",
        f"{guide} ڈھونڈو اور اس کے ساتھ چلو۔",
        f"{UR_POINT[f.wagon]} سے گاڑی کو خیمہ گاہ تک کھینچو۔",
        f"{UR_POINT[f.campfire]} میں الاؤ کے پاس آرام کرو۔",
        f"{last} کو شکست دو اور مرحلہ مکمل کرو۔",
    ]


# The field suffix of each language on the Mission component, in its
# declaration order.
LANGUAGES = [("", turkish), ("Eng", english), ("Urdu", urdu), ("Rus", russian),
             ("Esp", spanish), ("Arb", arabic)]


def mission_fields(facts):
    """The sixty text fields of a level's Mission: "Gorev1" … "Gorev10Arb"."""
    fields = {}
    for suffix, write in LANGUAGES:
        texts = write(facts)
        assert len(texts) == 10
        for number, text in enumerate(texts, start=1):
            fields[f"Gorev{number}{suffix}"] = text
    return fields
