"""The interface's texts in the six languages, by text id: what
generate_scenes.py gives the labels it lays out (found by their English
text) and writes into content/localization.json beside the texts kept there
by hand. Each entry: (text id, Turkish, English, Arabic, Russian, Spanish,
Urdu)."""

LANGUAGE_KEYS = ["Turkish", "English", "Arabic", "Russian", "Spanish", "Unknown"]

ENTRIES = [
    # The menu and its screens.
    ("game_title", "Tervanel", "Tervanel", "Tervanel", "Tervanel", "Tervanel", "Tervanel"),
    ("hero_korvan", "Korvan", "Korvan", "كورفان", "Корван", "Korvan", "کوروان"),
    ("hero_valdor", "Valdor", "Valdor", "فالدور", "Валдор", "Valdor", "والڈور"),
    ("hero_zemrin", "Zemrin", "Zemrin", "زمرين", "Земрин", "Zemrin", "زمرین"),
    ("button_play", "Oyna", "Play", "العب", "Играть", "Jugar", "کھیلیں"),
    ("button_select", "Seç", "Select", "اختر", "Выбрать", "Elegir", "منتخب کریں"),
    ("button_buy", "Satın al", "Buy", "شراء", "Купить", "Comprar", "خریدیں"),
    ("link_web", "Web sitesi", "Web", "الموقع", "Сайт", "Web", "ویب سائٹ"),
    ("link_community", "Topluluk", "Community", "المجتمع", "Сообщество", "Comunidad", "کمیونٹی"),
    ("link_videos", "Videolar", "Videos", "الفيديوهات", "Видео", "Vídeos", "ویڈیوز"),
    ("link_news", "Haberler", "News", "الأخبار", "Новости", "Noticias", "خبریں"),
    ("link_privacy", "Gizlilik", "Privacy", "الخصوصية", "Конфиденциальность", "Privacidad",
     "رازداری"),
    ("link_games", "Oyunlarımızı dene", "Try our games", "جرّب ألعابنا", "Наши игры",
     "Prueba nuestros juegos", "ہمارے کھیل آزمائیں"),
    ("link_korvan", "Korvan'ı dene", "Try Korvan", "جرّب كورفان", "Попробуй Корвана",
     "Prueba Korvan", "کوروان آزمائیں"),
    ("action_share", "Paylaş", "Share", "مشاركة", "Поделиться", "Compartir", "شیئر کریں"),
    ("action_rate", "Puan ver", "Rate", "قيّمنا", "Оценить", "Valorar", "ریٹ کریں"),
    ("action_exit", "Çıkış", "Exit", "خروج", "Выход", "Salir", "باہر نکلیں"),
    # Settings: the quality options and the controls' labels.
    ("quality_very_low", "Çok düşük", "Very Low", "منخفضة جدًا", "Очень низкое", "Muy baja",
     "بہت کم"),
    ("quality_low", "Düşük", "Low", "منخفضة", "Низкое", "Baja", "کم"),
    ("quality_medium", "Orta", "Medium", "متوسطة", "Среднее", "Media", "درمیانی"),
    ("quality_high", "Yüksek", "High", "عالية", "Высокое", "Alta", "زیادہ"),
    ("quality_very_high", "Çok yüksek", "Very High", "عالية جدًا", "Очень высокое", "Muy alta",
     "بہت زیادہ"),
    ("quality_ultra", "Ultra", "Ultra", "فائقة", "Ультра", "Ultra", "الٹرا"),
    ("settings_quality", "Grafik kalitesi", "Graphics quality", "جودة الرسومات",
     "Качество графики", "Calidad gráfica", "گرافکس کا معیار"),
    ("settings_volume", "Ses", "Volume", "مستوى الصوت", "Громкость", "Volumen", "آواز"),
    # The ads stand-in's places.
    ("ad_banner", "Reklam alanı", "Ad banner", "مساحة إعلانية", "Рекламный баннер",
     "Espacio publicitario", "اشتہار کی جگہ"),
    ("ad_interstitial", "Reklam", "Advertisement", "إعلان", "Реклама", "Anuncio", "اشتہار"),
    ("ad_rewarded", "Ödüllü video: altın için izle", "Rewarded video: watch for gold",
     "فيديو بمكافأة: شاهد لتربح الذهب", "Видео с наградой: смотри за золото",
     "Vídeo con recompensa: mira y gana oro", "انعامی ویڈیو: سونے کے لیے دیکھیں"),
    # The shop's marks and the locked hero.
    ("shop_owned", "Senin", "Owned", "مملوك", "Куплено", "Tuyo", "آپ کا"),
    ("shop_equipped", "Kuşanıldı", "Equipped", "مُجهَّز", "Надето", "Equipado", "پہنا ہوا"),
    ("hero_unlock", "20. bölümde açılır", "Unlocks at level 20", "يُفتح في المرحلة 20",
     "Откроется на уровне 20", "Se desbloquea en el nivel 20", "مرحلہ 20 پر کھلے گا"),
    # The shop's items.
    ("item_klc1", "Kısa Kılıç", "Short Sword", "سيف قصير", "Короткий меч", "Espada corta",
     "چھوٹی تلوار"),
    ("item_klc2", "Demir Kılıç", "Iron Sword", "سيف حديدي", "Железный меч", "Espada de hierro",
     "لوہے کی تلوار"),
    ("item_klc3", "Çelik Kılıç", "Steel Sword", "سيف فولاذي", "Стальной меч", "Espada de acero",
     "فولادی تلوار"),
    ("item_klc4", "Geniş Kılıç", "Broadsword", "سيف عريض", "Палаш", "Espada ancha", "چوڑی تلوار"),
    ("item_klc5", "Şövalye Kılıcı", "Knight's Sword", "سيف الفارس", "Рыцарский меч",
     "Espada de caballero", "سورما کی تلوار"),
    ("item_klc6", "Pala", "Scimitar", "سيف معقوف", "Ятаган", "Cimitarra", "خمدار تلوار"),
    ("item_klc7", "Süvari Kılıcı", "Sabre", "سيف الخيّالة", "Сабля", "Sable", "سواروں کی تلوار"),
    ("item_klc8", "Uzun Kılıç", "Longsword", "سيف طويل", "Длинный меч", "Espada larga",
     "لمبی تلوار"),
    ("item_klc9", "Kral Kılıcı", "King's Blade", "سيف الملك", "Королевский клинок",
     "Hoja del rey", "بادشاہ کی تلوار"),
    ("item_kalkan1", "Yuvarlak Kalkan", "Round Shield", "ترس مستدير", "Круглый щит",
     "Escudo redondo", "گول ڈھال"),
    ("item_kalkan2", "Ahşap Kalkan", "Wooden Shield", "ترس خشبي", "Деревянный щит",
     "Escudo de madera", "لکڑی کی ڈھال"),
    ("item_kalkan3", "Demir Kalkan", "Iron Shield", "ترس حديدي", "Железный щит",
     "Escudo de hierro", "لوہے کی ڈھال"),
    ("item_kalkan4", "Kule Kalkanı", "Tower Shield", "ترس البرج", "Башенный щит", "Escudo torre",
     "بڑی ڈھال"),
    ("item_kalkan5", "Şövalye Kalkanı", "Knight's Shield", "ترس الفارس", "Рыцарский щит",
     "Escudo de caballero", "سورما کی ڈھال"),
    ("item_kalkan6", "Tunç Kalkan", "Bronze Shield", "ترس برونزي", "Бронзовый щит",
     "Escudo de bronce", "کانسی کی ڈھال"),
    ("item_kalkan7", "Çelik Kalkan", "Steel Shield", "ترس فولاذي", "Стальной щит",
     "Escudo de acero", "فولادی ڈھال"),
    ("item_yay2", "Uzun Yay", "Long Bow", "قوس طويل", "Длинный лук", "Arco largo", "لمبی کمان"),
    ("item_bozkurt", "Bozkurt", "Grey Wolf", "الذئب الرمادي", "Серый волк", "Lobo gris",
     "سرمئی بھیڑیا"),
    ("item_sifa", "Şifa İksiri", "Healing Potion", "جرعة شفاء", "Зелье лечения",
     "Poción curativa", "شفا کی دوا"),
    ("item_ok", "50 Ok", "50 Arrows", "50 سهمًا", "50 стрел", "50 flechas", "50 تیر"),
    # The mission menu, the map and the inventory.
    ("mission_menu_title", "Görev", "Mission", "المهمة", "Задание", "Misión", "مشن"),
    ("mission_map", "Harita", "Map", "الخريطة", "Карта", "Mapa", "نقشہ"),
    ("mission_inventory", "Envanter", "Inventory", "المخزون", "Инвентарь", "Inventario", "سامان"),
    ("inventory_sword", "Kılıç", "Sword", "السيف", "Меч", "Espada", "تلوار"),
    ("inventory_shield", "Kalkan", "Shield", "الترس", "Щит", "Escudo", "ڈھال"),
    ("inventory_bow", "Yay", "Bow", "القوس", "Лук", "Arco", "کمان"),
    ("inventory_arrows", "Oklar", "Arrows", "السهام", "Стрелы", "Flechas", "تیر"),
    ("inventory_potions", "İksirler", "Potions", "الجرعات", "Зелья", "Pociones", "دوائیں"),
    ("inventory_gold", "Altın", "Gold", "الذهب", "Золото", "Oro", "سونا"),
    ("item_yay1", "Av Yayı", "Hunting Bow", "قوس الصيد", "Охотничий лук", "Arco de caza",
     "شکاری کمان"),
    # A level's panels and messages.
    ("button_resume", "Devam et", "Resume", "استئناف", "Продолжить", "Continuar", "جاری رکھیں"),
    ("button_menu", "Menü", "Menu", "القائمة", "Меню", "Menú", "مینو"),
    ("button_next", "Sonraki", "Next", "التالي", "Дальше", "Siguiente", "اگلا"),
    ("button_restart", "Yeniden", "Restart", "إعادة", "Заново", "Reiniciar", "دوبارہ"),
    ("level_complete", "Bölüm tamamlandı", "Level Complete", "اكتملت المرحلة", "Уровень пройден",
     "Nivel completado", "مرحلہ مکمل"),
    ("game_over", "Oyun bitti", "Game Over", "انتهت اللعبة", "Игра окончена", "Fin del juego",
     "کھیل ختم"),
    ("no_arrows", "Ok kalmadı", "No arrows left", "لم تبقَ سهام", "Стрелы кончились",
     "No quedan flechas", "تیر ختم ہو گئے"),
    ("keep_up", "Yetiş!", "Keep up!", "الحق بي!", "Не отставай!", "¡No te quedes atrás!",
     "ساتھ رہو!"),
    ("no_internet", "İnternet bağlantısı yok", "No internet connection",
     "لا يوجد اتصال بالإنترنت", "Нет подключения к интернету", "Sin conexión a internet",
     "انٹرنیٹ کنکشن نہیں ہے"),
]

# Short messages that say why something cannot be done, or that it was.
MESSAGES = [
    ("msg_level_locked", "Kilitli: önce bir önceki bölümü bitir", "Locked: finish the level before it",
     "مقفلة: أنهِ المرحلة السابقة أولًا", "Закрыто: сначала пройди предыдущий уровень",
     "Bloqueado: termina antes el nivel anterior", "مقفل: پہلے پچھلا مرحلہ مکمل کریں"),
    ("msg_not_enough_gold", "Yeterli altının yok", "Not enough gold", "لا يكفي الذهب",
     "Недостаточно золота", "No tienes suficiente oro", "سونا کافی نہیں ہے"),
    ("msg_health_full", "Canın zaten dolu", "Your health is already full", "صحتك ممتلئة",
     "Здоровье уже полное", "Tu salud ya está llena", "آپ کی صحت پہلے سے پوری ہے"),
    ("msg_no_potions", "İksirin kalmadı", "No potions left", "لم تبقَ جرعات", "Зелья кончились",
     "No te quedan pociones", "دوائیں ختم ہو گئیں"),
    ("msg_horse_far", "At çok uzakta", "The horse is too far away", "الحصان بعيد جدًا",
     "Конь слишком далеко", "El caballo está demasiado lejos", "گھوڑا بہت دور ہے"),
    ("msg_screenshot_saved", "Ekran görüntüsü kaydedildi", "Screenshot saved",
     "حُفظت لقطة الشاشة", "Снимок экрана сохранён", "Captura guardada",
     "اسکرین شاٹ محفوظ ہو گیا"),
    ("msg_link_failed", "Bağlantı açılamadı", "The link could not be opened", "تعذّر فتح الرابط",
     "Не удалось открыть ссылку", "No se pudo abrir el enlace", "لنک نہیں کھل سکا"),
]
ENTRIES += MESSAGES

# English texts the interface shows that are not labels' own words.
BY_ENGLISH = {english: text_id for text_id, _, english, *_ in ENTRIES}

# The shop's items by their flag: the display name's text id.
ITEM_NAME_IDS = {flag: f"item_{flag.lower()}" for flag in [
    "Klc1", "Klc2", "Klc3", "Klc4", "Klc5", "Klc6", "Klc7", "Klc8", "Klc9",
    "Kalkan1", "Kalkan2", "Kalkan3", "Kalkan4", "Kalkan5", "Kalkan6", "Kalkan7",
    "Yay2", "Bozkurt", "Sifa", "Ok"]}

QUALITY_IDS = ["quality_very_low", "quality_low", "quality_medium", "quality_high",
               "quality_very_high", "quality_ultra"]


def english(text_id):
    for entry in ENTRIES:
        if entry[0] == text_id:
            return entry[2]
    raise KeyError(text_id)


def merged_into(table):
    """The localization file's table with every entry above set in it."""
    texts = table.setdefault("texts", {})
    for text_id, *values in ENTRIES:
        texts[text_id] = dict(zip(LANGUAGE_KEYS, values))
    return table
