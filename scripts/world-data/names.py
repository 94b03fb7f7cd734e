# Country names and Windows-1252 text for the world catalogues (scripts/make-world-data).
#
# Country names: the short English name of ISO 3166-1 from Debian's iso-codes (its common name
# where it gives one). A name written with a comma ("Korea, Republic of") cannot stand in the
# comma-separated catalogues, so Natural Earth's own name of the same numeric code takes its
# place ("Dem. Rep. Congo"), and without one the comma becomes " -".
import json
import unicodedata

# Letters that have no Windows-1252 code and no decomposition into one.
_LETTERS = str.maketrans({'Ł': 'L', 'ł': 'l', 'ı': 'i', 'Đ': 'D', 'đ': 'd', 'Ħ': 'H',
                          'ħ': 'h', 'Ə': 'E', 'ə': 'e', 'ʻ': "'", 'ʼ': "'", 'ʾ': "'",
                          'ʿ': "'"})


def cp1252(text):
    """The text in Windows-1252, or None when a character has no Latin form: accents that the
    code page lacks are dropped ("Murbaḩ" → "Murbah"), a few letters are spelt without their
    stroke ("Łódź" → "Lodz")."""
    out = []
    for ch in unicodedata.normalize('NFC', text).translate(_LETTERS):
        try:
            out.append(ch.encode('cp1252'))
            continue
        except UnicodeEncodeError:
            pass
        base = ''.join(c for c in unicodedata.normalize('NFKD', ch)
                       if not unicodedata.combining(c))
        try:
            out.append(base.encode('cp1252'))
        except UnicodeEncodeError:
            return None
    return b''.join(out)


def sort_key(text):
    """Alphabetical order without regard to case or accents ("Côte d'Ivoire" before
    "Croatia")."""
    text = text.decode('cp1252') if isinstance(text, bytes) else text
    plain = ''.join(c for c in unicodedata.normalize('NFKD', text) if not unicodedata.combining(c))
    return plain.casefold(), text


def field(text):
    """A field of the comma-separated catalogues: no comma, no line break ("Xeraco,Jaraco" →
    "Xeraco / Jaraco")."""
    text = ' '.join(text.split())
    return ' / '.join(part.strip() for part in text.split(',') if part.strip())


class Countries:
    """ISO 3166-1 entries by alpha-2 and numeric code, with Natural Earth's names by numeric
    code for the names that hold a comma."""

    def __init__(self, iso_json, natural_earth_names):
        entries = json.load(open(iso_json, encoding='utf-8'))['3166-1']
        self.by_alpha2 = {e['alpha_2']: e for e in entries}
        self.by_numeric = {e['numeric']: e for e in entries}
        self.natural_earth = natural_earth_names  # numeric code -> name

    def _name(self, entry):
        name = entry.get('common_name', entry['name'])
        if ',' in name:
            name = self.natural_earth.get(entry['numeric']) or name.replace(',', ' -')
        return name

    def of_alpha2(self, code):
        entry = self.by_alpha2.get(code)
        return self._name(entry) if entry else None

    def of_numeric(self, code):
        entry = self.by_numeric.get(code)
        return self._name(entry) if entry else None
