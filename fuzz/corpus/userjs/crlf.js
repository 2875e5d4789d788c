user_pref("a.b", 'single');
# hash comment
user_pref("n", -5);
