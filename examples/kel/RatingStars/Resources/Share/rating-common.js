// rating-common.js: shared by every rating package of the survey.
window.kelRating = window.kelRating || { version: 1 };
