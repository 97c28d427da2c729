function [v N D] = RateLaw(K, C)
% Steady-state velocity of the step 3 -> 1 (its net flux), per unit of total enzyme: v = N/D.
% Rapid equilibrium: the fast links 1:2, 2:3 stay at equilibrium, so that within each segment of
%   forms they join (1, 2, 3) a form's share is its equilibrium weight; the slow lines set the
%   segments' steady state. The weights: 1: k2*k4, 2: k1*A*k4, 3: k3*B*k1*A.
% K(i) is the rate constant of line i of the mechanism file; a name on several lines takes the
%   value of its first line.
%   K(1) = k1    line 1: 1 2 k1*A
%   K(2) = k2    line 2: 2 1 k2
%   K(3) = k3    line 3: 2 3 k3*B
%   K(4) = k4    line 4: 3 2 k4
%   K(5) = kcat    line 5: 3 1 kcat
% C(j) is the concentration of a species, in order of first appearance.
%   C(1) = A
%   C(2) = B
% N and D are sums over concentration monomials, by degree and then by name (digits as numbers);
%   each coefficient is a polynomial in the rate constants, factored where it has at most 48 terms
%   and written expanded above.
% No Haldane relation: the numerator has terms of one sign only, so the reaction runs one way (a
%   step listed one way only) and has no equilibrium.
k1 = K(1);
k2 = K(2);
k3 = K(3);
k4 = K(4);
kcat = K(5);
A = C(1);
B = C(2);
N_A_B = k1*k3*kcat;
D_1 = k2*k4;
D_A = k1*k4;
D_A_B = k1*k3;
N = N_A_B*A*B;
D = D_1 + D_A*A + D_A_B*A*B;
v = N/D;
end
