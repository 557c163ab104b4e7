// The font engine behind BFont: the Qt application that owns it, the
// resolution of requested families and styles to installed ones, the lists
// of families and styles, and the Qt font and metrics of a BFont.

#include "FontEngine.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include "FontBridge.h"
#include "QtBridge.h"
#include "private/FontStyles.h"

namespace BPrivate {

namespace {

// Guards the creation of the application only. The font caches have a lock of their own.
std::mutex s_engine_lock;

// On Linux the thread id of a process's first thread equals the process id.
bool is_main_thread()
{
    return pid_t(syscall(SYS_gettid)) == getpid();
}

// The cast gives null both when there is no application and when the existing one is a plain
// QCoreApplication, which cannot serve fonts.
bool gui_application_exists()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Everything below is guarded by s_font_lock. QFontDatabase serialises
// itself too; this lock only keeps our own caches consistent.
// A resolution as the engine names it.
struct QtResolvedFont
{
    QString family;
    QString style;
    bool fixed = false;
};

std::mutex s_font_lock;
// Keyed by the requested names, not the resolved ones, so a request that ended in a fallback is
// remembered too.
std::map<std::string, QtResolvedFont> s_resolved;
QStringList s_families;
bool s_families_read = false;

// Reads the families at the first call and keeps them. The caller must hold s_font_lock, here and
// in the other functions ending in _locked; they must not take it themselves, as std::mutex is not
// recursive. The reference returned may be used only under the lock.
const QStringList& families_locked()
{
    if (!s_families_read) {
        s_families = QFontDatabase::families();
        s_families.sort(Qt::CaseInsensitive);
        s_families.removeDuplicates();
        s_families_read = true;
    }
    return s_families;
}

// Returns the family in its installed spelling, whatever the case of the request, or an empty
// string when there is none.
QString find_family_locked(const QString& name)
{
    for (const QString& family : families_locked())
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return family;
    return QString();
}

// A missing family is replaced by the DejaVu family of its kind, guessed
// from the name, and by fontconfig's own choice for the kind when even that
// is missing.
QString fallback_family_locked(const QString& name)
{
    QString lower = name.toLower();
    auto has = [&](const char* word) { return lower.contains(QLatin1String(word)); };
    const char* preferred = "DejaVu Sans";
    QFontDatabase::SystemFont kind = QFontDatabase::GeneralFont;
    const char* generic = "sans-serif";
    // Fixed pitch is tested first, so "Noto Sans Mono" becomes DejaVu Sans Mono. The serif test
    // below excludes names with "sans", or "Sans Serif" would count as a serif family.
    if (has("mono") || has("courier") || has("fixed") || has("typewriter") || has("console")) {
        preferred = "DejaVu Sans Mono";
        kind = QFontDatabase::FixedFont;
        generic = "monospace";
    } else if ((has("serif") && !has("sans")) || has("times") || has("roman") || has("dutch") ||
               has("georgia") || has("garamond") || has("bookman") || has("century")) {
        preferred = "DejaVu Serif";
        generic = "serif";
    }
    QString family = find_family_locked(QLatin1String(preferred));
    if (!family.isEmpty())
        return family;
    QFont font{QString::fromLatin1(generic)};
    font.setStyleHint(kind == QFontDatabase::FixedFont ? QFont::Monospace : QFont::AnyStyle);
    // QFontInfo reports the family that was really matched, whereas QFont would just repeat the
    // generic name.
    family = QFontInfo(font).family();
    if (!family.isEmpty())
        return family;
    return QFontDatabase::systemFont(kind).family();
}

// Looks for the requested style by name first, ignoring case. Failing that, it scores each
// installed style by its distance from the traits read out of the requested name, and the lowest
// score wins.
QString nearest_style_locked(const QString& family, const QString& requested)
{
    QStringList styles = QFontDatabase::styles(family);
    for (const QString& style : styles)
        if (style.compare(requested, Qt::CaseInsensitive) == 0)
            return style;
    StyleTraits wanted = traits_from_style_name(requested.toUtf8().constData());
    QString best;
    int bestScore = 0;
    for (const QString& style : styles) {
        StyleTraits traits = traits_from_style_name(style.toUtf8().constData());
        // A negative weight means that the database does not know it; the weight suggested by the
        // style's name is used instead.
        int weight = QFontDatabase::weight(family, style);
        if (weight < 0)
            weight = traits.weight;
        bool italic = QFontDatabase::italic(family, style) || traits.italic;
        // A narrow face only when asked for; then weight counts before slant,
        // so "Bold Italic" of a family with only Oblique and Bold is Bold.
        int score = 2 * std::abs(weight - wanted.weight) + (italic != wanted.italic ? 500 : 0) +
                    (traits.condensed != wanted.condensed ? 1000 : 0);
        // With weights of 400 and 700, a request for "Bold Italic" gives Oblique 2 * 300 = 600 and
        // Bold 500 for its missing slant, so Bold wins. On a tie the style listed first stays.
        if (best.isEmpty() || score < bestScore) {
            best = style;
            bestScore = score;
        }
    }
    return best.isEmpty() ? requested : best;
}

std::vector<std::string> utf8_list(const QStringList& list)
{
    std::vector<std::string> names;
    names.reserve(size_t(list.size()));
    for (const QString& name : list)
        names.push_back(name.toStdString());
    return names;
}

} // namespace

// Looks for the application once without the lock, the usual quick way out, and again under it,
// since another thread may have created it in between.
bool ensure_font_engine()
{
    if (gui_application_exists())
        return true;
    std::lock_guard<std::mutex> lock(s_engine_lock);
    if (gui_application_exists())
        return true;
    // Qt allows one application object per process, so a non-GUI one cannot be joined by another.
    // Off the main thread the answer stays false until the main thread has created the
    // application.
    if (QCoreApplication::instance() != nullptr || !is_main_thread())
        return false;

    // The one application of the process, a QApplication so that windows can
    // come later; made once and never deleted.
    qt_create_application();
    return true;
}

namespace {

QtResolvedFont resolve_qt_font(const char* family, const char* style)
{
    QtResolvedFont request{QString::fromUtf8(family), QString::fromUtf8(style), false};
    // Without an engine the request comes back unchanged and is not cached, so a later call can
    // still resolve it properly.
    if (!ensure_font_engine())
        return request;
    // The line break keeps the two names apart: without it, "Sans" with "Mono" and "SansMono" with
    // an empty style would share a key.
    std::string key = std::string(family) + '\n' + style;
    std::lock_guard<std::mutex> lock(s_font_lock);
    auto found = s_resolved.find(key);
    if (found != s_resolved.end())
        return found->second;

    QtResolvedFont resolved;
    resolved.family = find_family_locked(request.family);
    if (resolved.family.isEmpty())
        resolved.family = fallback_family_locked(request.family);
    resolved.style = nearest_style_locked(resolved.family, request.style);
    resolved.fixed = QFontDatabase::isFixedPitch(resolved.family, resolved.style);
    s_resolved.emplace(key, resolved);
    return resolved;
}

} // namespace

ResolvedFont resolve_font(const char* family, const char* style)
{
    QtResolvedFont resolved = resolve_qt_font(family, style);
    return ResolvedFont{resolved.family.toStdString(), resolved.style.toStdString(),
                        resolved.fixed};
}

QFont qfont_for(const BFont& font)
{
    QtResolvedFont resolved = resolve_qt_font(font.RequestedFamily(), font.RequestedStyle());
    QFont qfont(resolved.family);
    qfont.setStyleName(resolved.style);
    // Rounded to whole pixels and never below 1: 12.5 becomes 13, and 0.3 becomes 1.
    qfont.setPixelSize(std::max(1, int(std::lround(font.Size()))));
    qfont.setUnderline(font.Face() & B_UNDERSCORE_FACE);
    qfont.setStrikeOut(font.Face() & B_STRIKEOUT_FACE);
    qfont.setStyleStrategy(font.Flags() & B_DISABLE_ANTIALIASING ? QFont::NoAntialias
                                                                 : QFont::PreferAntialias);
    return qfont;
}

qreal qfont_scale(const BFont& font)
{
    // Must round exactly as qfont_for() does. A size of 12.5 is drawn at 13 pixels, which gives
    // 12.5 / 13, about 0.96.
    return qreal(font.Size()) / std::max(1, int(std::lround(font.Size())));
}

QTransform qfont_transform(const BFont& font)
{
    QTransform transform;
    // Negated because Qt's positive angles turn clockwise on a y-down screen.
    if (font.Rotation() != 0)
        transform.rotate(-font.Rotation());
    if (font.Shear() != 90) {
        double radians = font.Shear() * M_PI / 180;
        // Qt adds the factor times y to x. At 45 degrees the factor is -1, so a point 10 above the
        // baseline (y = -10) moves 10 to the right. Coming after rotate(), the shear is applied to
        // the glyphs first, so they lean along their own baseline and are turned afterwards.
        transform.shear(-std::cos(radians) / std::sin(radians), 0);
    }
    return transform;
}

std::vector<std::string> font_families()
{
    if (!ensure_font_engine())
        return {};
    std::lock_guard<std::mutex> lock(s_font_lock);
    return utf8_list(families_locked());
}

// Compares the installed families with the kept list and tells whether they differ. With checkOnly
// nothing is stored, so the same change is reported again by the next call.
bool reread_font_families(bool checkOnly)
{
    if (!ensure_font_engine())
        return false;
    std::lock_guard<std::mutex> lock(s_font_lock);
    QStringList current = QFontDatabase::families();
    current.sort(Qt::CaseInsensitive);
    current.removeDuplicates();
    // A list that was never read counts as changed. The fresh one is sorted and freed of
    // duplicates just as in families_locked(), or equal sets could compare as different.
    bool changed = !s_families_read || current != s_families;
    if (!checkOnly && changed) {
        s_families = current;
        s_families_read = true;
        // Old resolutions may name a family that has gone, or a fallback for one that is installed
        // now.
        s_resolved.clear();
    }
    return changed;
}

// Asks QFontDatabase directly and touches none of the caches, so s_font_lock is not needed. It
// does not call ensure_font_engine() either: the engine has to exist already. The same holds for
// the two functions below.
std::vector<std::string> font_styles(const std::string& family)
{
    return utf8_list(QFontDatabase::styles(QString::fromStdString(family)));
}

StyleFacts style_facts(const std::string& family, const std::string& style)
{
    QString familyName = QString::fromStdString(family);
    QString styleName = QString::fromStdString(style);
    return StyleFacts{QFontDatabase::weight(familyName, styleName),
                      QFontDatabase::italic(familyName, styleName),
                      QFontDatabase::isFixedPitch(familyName, styleName)};
}

bool family_is_fixed(const std::string& family)
{
    return QFontDatabase::isFixedPitch(QString::fromStdString(family));
}

// Pairs the metrics of the whole-pixel font with the factor that brings them back to the BFont's
// real size.
struct FontMeasures::Metrics
{
    Metrics(const BFont& font) : metrics(qfont_for(font)), scale(qfont_scale(font)) {}
    QFontMetricsF metrics;
    qreal scale;
};

// Without an engine m_metrics stays null, and each measure below answers 0.
FontMeasures::FontMeasures(const BFont& font)
{
    if (ensure_font_engine())
        m_metrics = std::make_unique<Metrics>(font);
}

// Defined here, where Metrics is a complete type, because the owning pointer needs that to delete
// it.
FontMeasures::~FontMeasures() = default;

double FontMeasures::Advance(const char* text, int32 length) const
{
    if (m_metrics == nullptr)
        return 0;
    // length counts bytes of UTF-8, not characters. For a size of 12.5, an advance of 130 measured
    // at 13 pixels becomes 130 * 12.5 / 13 = 125.
    return m_metrics->metrics.horizontalAdvance(QString::fromUtf8(text, qsizetype(length))) *
           m_metrics->scale;
}

double FontMeasures::Ascent() const
{
    return m_metrics ? m_metrics->metrics.ascent() * m_metrics->scale : 0;
}

double FontMeasures::Descent() const
{
    return m_metrics ? m_metrics->metrics.descent() * m_metrics->scale : 0;
}

double FontMeasures::Leading() const
{
    return m_metrics ? m_metrics->metrics.leading() * m_metrics->scale : 0;
}

// Negative when some glyph reaches to the left of its pen position.
double FontMeasures::MinLeftBearing() const
{
    return m_metrics ? m_metrics->metrics.minLeftBearing() * m_metrics->scale : 0;
}

double FontMeasures::MaxWidth() const
{
    return m_metrics ? m_metrics->metrics.maxWidth() * m_metrics->scale : 0;
}

} // namespace BPrivate
